/*
 * Plays music and effects from the sound table through the audio backend, asking the switch
 * functions each time something is to start or resume. It stores no on/off state of its own, so
 * turning a switch off does not silence what is already playing; the caller has to pause or stop
 * it. Effects started by id take a place in tracked until onUpdate has counted their time down.
 */
#include "soundmgr.h"

#include "core/commonconfig.h"
#include "engine/platform/audio.h"

void CSoundManager::setSwitches(Switch music, Switch sound) {
    musicSwitch = std::move(music);
    soundSwitch = std::move(sound);
}

bool CSoundManager::musicOn() const {
    // With no function installed music counts as on; the test also avoids calling an empty
    // std::function, which would throw.
    return musicSwitch ? musicSwitch() : true;
}
bool CSoundManager::soundOn() const {
    return soundSwitch ? soundSwitch() : true;
}

RecoderItem* CSoundManager::row(int id) const {
    return CCommonConfig::GetSingleton()->soundTable.FindRecoderById(id);
}

void CSoundManager::preloadMusic(const std::string& path) {
    engine::audio::backend().preloadMusic(path);
}

void CSoundManager::preloadMusicById(int id) {
    if (RecoderItem* r = row(id)) preloadMusic(r->Get("path").str());
}

void CSoundManager::preloadEffectSound(const std::string& path) {
    engine::audio::backend().preloadEffect(path);
}

void CSoundManager::preloadEffectSoundById(int id) {
    if (RecoderItem* r = row(id)) preloadEffectSound(r->Get("path").str());
}

void CSoundManager::playMusic(const std::string& path, bool loop) {
    if (!musicOn()) return;
    engine::audio::backend().playMusic(path, loop);
}

void CSoundManager::playMusicById(int id, bool loop) {
    // With music off the request is dropped whole: currentMusicId keeps its old value and nothing
    // is queued for later.
    if (!musicOn()) return;
    currentMusicId = id;
    RecoderItem* r = row(id);
    if (r == nullptr) return;
    playMusic(r->Get("path").str(), loop);
}

void CSoundManager::stopMusic() {
    // -1 tells a stopped track from 0, where none was asked for yet. pauseMusic leaves the id
    // alone.
    currentMusicId = -1;
    engine::audio::backend().stopMusic();
}

void CSoundManager::pauseMusic() {
    engine::audio::backend().pauseMusic();
}

void CSoundManager::resumeMusic() {
    if (!musicOn()) return;
    engine::audio::backend().resumeMusic();
}

bool CSoundManager::isMusicPlaying() const {
    return engine::audio::backend().isMusicPlaying();
}

unsigned CSoundManager::playEffectSound(const std::string& path, bool loop) {
    // The 0 returned here also keeps playEffectSoundById from tracking an effect that never
    // started.
    if (!soundOn() || path.empty()) return 0;
    return engine::audio::backend().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

unsigned CSoundManager::playEffectSoundById(int id, bool loop) {
    if (!soundOn() || id < 1) return 0;
    RecoderItem* r = row(id);
    if (r == nullptr) return 0;
    int max = (int)r->Get("max");
    if (max >= 1) {
        int counted = 0;
        for (const auto& t : tracked) {
            // Entries are matched by row address, so the table's rows must stay in place while
            // effects are tracked.
            if (t.row == r) ++counted;
        }
        if (counted >= max) return 0;
    }
    unsigned handle = playEffectSound(r->Get("path").str(), loop);
    if (handle != 0) {
        // The place is held for the row's "time", not until the backend finishes, so a looping
        // effect stops counting as well.
        tracked.push_back(SoundData{(double)(float)r->Get("time"), r});
    }
    return handle;
}

void CSoundManager::onUpdate(float dt) {
    for (size_t i = 0; i < tracked.size();) {
        // With time 0.05 and dt 0.016 the value falls to about 0.034, 0.018, 0.002 and -0.014, so
        // the place is freed on the fourth step.
        tracked[i].remaining -= dt;
        if (tracked[i].remaining < 0) {
            // The next entry moves into this index, so i is advanced only when nothing was erased.
            tracked.erase(tracked.begin() + (long)i);
        } else {
            ++i;
        }
    }
}
