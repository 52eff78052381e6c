#include "engine/platform/audio.h"

#include <algorithm>

namespace engine::audio {

namespace {

std::unique_ptr<AudioBackend>& slot() {
    static std::unique_ptr<AudioBackend> b;
    return b;
}

RecordingAudio::Call makeCall(const char* op, const std::string& path = {}, bool loop = false) {
    RecordingAudio::Call c;
    c.op = op;
    c.path = path;
    c.loop = loop;
    return c;
}

float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

AudioBackend& backend() {
    auto& b = slot();
    if (!b) b = std::make_unique<RecordingAudio>();
    return *b;
}

void setBackend(std::unique_ptr<AudioBackend> b) {
    slot() = b ? std::move(b) : std::make_unique<RecordingAudio>();
}

RecordingAudio* recorder() {
    return dynamic_cast<RecordingAudio*>(&backend());
}

void QuietAudio::playMusic(const std::string& path, bool) {
    musicState_ = path.empty() ? MusicState::Stopped : MusicState::Playing;
}

void QuietAudio::stopMusic() {
    musicState_ = MusicState::Stopped;
}

void QuietAudio::pauseMusic() {
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void QuietAudio::resumeMusic() {
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

bool QuietAudio::isMusicPlaying() const {
    return musicState_ == MusicState::Playing;
}

void QuietAudio::setMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
}

unsigned QuietAudio::playEffect(const std::string& path, bool, float, float, float) {
    return path.empty() ? 0 : nextHandle_++;
}

void QuietAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
}

void RecordingAudio::preloadMusic(const std::string& path) {
    calls_.push_back(makeCall("preloadMusic", path));
}

void RecordingAudio::playMusic(const std::string& path, bool loop) {
    calls_.push_back(makeCall("playMusic", path, loop));
    music_ = path;
    musicState_ = path.empty() ? MusicState::Stopped : MusicState::Playing;
}

void RecordingAudio::stopMusic() {
    calls_.push_back(makeCall("stopMusic"));
    musicState_ = MusicState::Stopped;
}

void RecordingAudio::pauseMusic() {
    calls_.push_back(makeCall("pauseMusic"));
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void RecordingAudio::resumeMusic() {
    calls_.push_back(makeCall("resumeMusic"));
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

bool RecordingAudio::isMusicPlaying() const {
    return musicState_ == MusicState::Playing;
}

void RecordingAudio::setMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    Call c = makeCall("setMusicVolume");
    c.value = musicVolume_;
    calls_.push_back(c);
}

void RecordingAudio::preloadEffect(const std::string& path) {
    calls_.push_back(makeCall("preloadEffect", path));
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float /*pan*/,
                                    float gain) {
    Call c = makeCall("playEffect", path, loop);
    c.value = gain;
    if (!path.empty() && !refuse_) {
        c.handle = nextHandle_++;
        active_.push_back(c.handle);
    }
    calls_.push_back(c);
    return c.handle;
}

void RecordingAudio::stopEffect(unsigned handle) {
    Call c = makeCall("stopEffect");
    c.handle = handle;
    calls_.push_back(c);
    active_.erase(std::remove(active_.begin(), active_.end(), handle), active_.end());
}

void RecordingAudio::stopAllEffects() {
    calls_.push_back(makeCall("stopAllEffects"));
    active_.clear();
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    Call c = makeCall("setEffectsVolume");
    c.value = effectsVolume_;
    calls_.push_back(c);
}

std::vector<std::string> RecordingAudio::ops() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_) out.push_back(c.op);
    return out;
}

}  // namespace engine::audio
