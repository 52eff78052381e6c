#pragma once
// The audio interface (engine/platform/audio.h) on SDL_mixer: one music stream
// and mixed effect channels. Files are names through the search roots (or
// absolute paths); a file that is missing or unreadable is logged once and
// plays nothing. Music state follows the calls (as the recording backend's
// does), so the game sees the same answers whether or not a file exists.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine::sdl {

// Opens the audio device and installs the SDL_mixer backend. With `mute`, or
// when there is no device, the game runs silent (the recording backend stays)
// after one log line. Returns whether sound is on.
bool openMixerAudio(bool mute);
// Puts the recording backend back and closes the device (if it was opened).
void closeMixerAudio();

class MixerAudio : public audio::AudioBackend {
public:
    MixerAudio();
    ~MixerAudio() override;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return state_ == State::Playing; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

private:
    enum class State { Stopped, Playing, Paused };
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    std::string resolve(const std::string& path);

    std::map<std::string, Mix_Music*> musics_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> missing_;
    std::string current_;
    State state_ = State::Stopped;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextHandle_ = 1;
    std::vector<unsigned> channelHandle_;
};

}  // namespace engine::sdl
