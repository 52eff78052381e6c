/*
 * Looks sounds up by id in the sound table and sends their paths to the audio backend, provided
 * the matching switch is on. currentMusicId remembers the track last asked for, and
 * setMusicEnabled uses it to choose between starting a track and resuming one. Effects started by
 * id are also listed in tracked, which limits how many of one row count at a time; onUpdate must
 * run regularly or those places are never freed.
 */
#include "sound_manager.h"

#include "battle_port.h"
#include "core/common_config.h"
#include "engine/platform/audio.h"

void SoundManager::setSwitches(Switch music, Switch sound) {
    musicSwitch = std::move(music);
    soundSwitch = std::move(sound);
}

bool SoundManager::musicOn() const {
    // An installed function overrides the stored flag, so setMusicEnabled(true) plays nothing
    // while that function returns false.
    return musicSwitch ? musicSwitch() : musicEnabled;
}
bool SoundManager::soundOn() const {
    return soundSwitch ? soundSwitch() : soundEnabled;
}

void SoundManager::setMusicEnabled(bool on) {
    // Set before anything is played, because playMusicById and resumeMusic both check musicOn,
    // which may read this flag.
    musicEnabled = on;
    if (on) {
        if (getBgmId() <= 0) {
            // Reached for id 0 (nothing asked for yet) and -1 (stopped). Outside a battle this
            // plays 1001, in one 1002.
            playMusicById(1001 + (BattlePort::get().isBattle() ? 1 : 0), true);
        } else {
            resumeMusic();
        }
    } else if (isMusicPlaying()) {
        pauseMusic();
    } else {
        // Resets the id to -1, so the next switch-on starts a track from the table instead of
        // resuming.
        stopMusic();
    }
}

TableRow* SoundManager::row(int id) const {
    return CommonConfig::GetSingleton()->soundTable.FindRowById(id);
}

void SoundManager::preloadMusic(const std::string& path) {
    engine::audio::backend().preloadMusic(path);
}

void SoundManager::preloadMusicById(int id) {
    if (TableRow* r = row(id)) preloadMusic(r->Get("path").str());
}

void SoundManager::preloadEffectSound(const std::string& path) {
    engine::audio::backend().preloadEffect(path);
}

void SoundManager::preloadEffectSoundById(int id) {
    if (TableRow* r = row(id)) preloadEffectSound(r->Get("path").str());
}

void SoundManager::playMusic(const std::string& path, bool loop) {
    if (!musicOn()) return;
    engine::audio::backend().playMusic(path, loop);
}

void SoundManager::playMusicById(int id, bool loop) {
    if (!musicOn()) return;
    // Recorded before the row is looked up, so getBgmId reports the id even when it has no row.
    currentMusicId = id;
    TableRow* r = row(id);
    if (r == nullptr) return;
    playMusic(r->Get("path").str(), loop);
}

void SoundManager::stopMusic() {
    currentMusicId = -1;
    engine::audio::backend().stopMusic();
}

void SoundManager::pauseMusic() {
    engine::audio::backend().pauseMusic();
}

void SoundManager::resumeMusic() {
    if (!musicOn()) return;
    engine::audio::backend().resumeMusic();
}

bool SoundManager::isMusicPlaying() const {
    return engine::audio::backend().isMusicPlaying();
}

unsigned SoundManager::playEffectSound(const std::string& path, bool loop) {
    if (!soundOn() || path.empty()) return 0;
    return engine::audio::backend().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

unsigned SoundManager::playEffectSoundById(int id, bool loop) {
    if (!soundOn() || id < 1) return 0;
    TableRow* r = row(id);
    if (r == nullptr) return 0;
    // A max below 1 means no limit. With max 2, a third start is refused while two entries of the
    // row are still tracked.
    int max = (int)r->Get("max");
    if (max >= 1) {
        int counted = 0;
        for (const auto& t : tracked) {
            if (t.row == r) ++counted;
        }
        if (counted >= max) return 0;
    }
    unsigned handle = playEffectSound(r->Get("path").str(), loop);
    if (handle != 0) {
        tracked.push_back(SoundData{(double)(float)r->Get("time"), r});
    }
    return handle;
}

void SoundManager::onUpdate(float dt) {
    for (size_t i = 0; i < tracked.size();) {
        tracked[i].remaining -= dt;
        // An entry at exactly 0 still counts. With time 0.03 and dt 0.016 it goes to about 0.014,
        // then -0.002, and is removed on the second step.
        if (tracked[i].remaining < 0) {
            tracked.erase(tracked.begin() + (long)i);
        } else {
            ++i;
        }
    }
}
