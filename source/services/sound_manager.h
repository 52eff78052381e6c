#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/base/ref.h"

class TableRow;

// One started effect that counts against its sound row's "max" until its time
// has run out.
struct SoundData {
    double remaining = 0;
    TableRow* row = nullptr;
};

// Background music and sound effects by the rows of the sound table. Music plays
// only while the music switch is on, effects only while the sound switch is on.
class SoundManager : public Singleton<SoundManager>, public engine::Ref {
public:
    using Switch = std::function<bool()>;

    SoundManager() = default;
    ~SoundManager() override = default;

    // Where the music and sound switches are read (a test installs its own). Unset, they
    // read the player's switches below.
    void setSwitches(Switch music, Switch sound);
    bool musicOn() const;
    bool soundOn() const;

    // The player's switches (the pause panel's buttons, the Java side's answer at start),
    // both on until set. Music turned on plays the menu music, or the battle's while a
    // battle screen is up (BattlePort), or resumes what was paused; turned off it pauses
    // the playing music (else stops it).
    void setMusicEnabled(bool on);
    bool isMusicEnabled() const { return musicEnabled; }
    void setSoundEnabled(bool on) { soundEnabled = on; }
    bool isSoundEnabled() const { return soundEnabled; }

    void preloadMusic(const std::string& path);
    void preloadMusicById(int id);
    void preloadEffectSound(const std::string& path);
    void preloadEffectSoundById(int id);

    void playMusic(const std::string& path, bool loop);
    void playMusicById(int id, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    // 0 before any music, the id last asked for while music was on, -1 after stopMusic.
    int getBgmId() const { return currentMusicId; }

    // The audio handle, 0 when nothing was played.
    unsigned playEffectSound(const std::string& path, bool loop);
    // Refused (0) while the row's "max" effects started within their "time" count.
    unsigned playEffectSoundById(int id, bool loop);

    // Counts the tracked effects down (once per game-loop step, dt 0.016).
    void onUpdate(float dt);

    // For tests: how many started effects count against their rows now.
    size_t trackedCount() const { return tracked.size(); }

private:
    TableRow* row(int id) const;

    int currentMusicId = 0;
    // Held by value: the list keeps its room, so a battle that plays effects every few frames
    // allocates nothing for them.
    std::vector<SoundData> tracked;
    Switch musicSwitch;
    Switch soundSwitch;
    bool musicEnabled = true;
    bool soundEnabled = true;
};
