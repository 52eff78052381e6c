#pragma once

// The audio engine the game talks to: one background-music channel and any
// number of effect channels identified by a handle. The backend is swappable:
// the recording backend (default; tests), the quiet one (long headless runs) and
// the SDL_mixer one of the window build implement the same interface.

#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // ---- background music ----
    virtual void preloadMusic(const std::string& path) = 0;
    // Replaces the current music.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    // Stops the music; its data stays loaded.
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music plays (not paused, not stopped).
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual float musicVolume() const = 0;

    // ---- effects ----
    virtual void preloadEffect(const std::string& path) = 0;
    // A handle for the started effect; 0 means nothing was played.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual float effectsVolume() const = 0;
};

// The backend in use (a recording backend until one is installed).
AudioBackend& backend();
// Installs a backend; null goes back to a fresh recording backend.
void setBackend(std::unique_ptr<AudioBackend> backend);

// Plays and keeps nothing, so a run of any length stays the same size; it holds
// only the music state and the volumes the game reads back. Effects get
// increasing handles from 1 for a non-empty path, 0 for an empty one.
class QuietAudio : public AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string& path, bool) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

private:
    enum class MusicState { Stopped, Playing, Paused };
    MusicState musicState_ = MusicState::Stopped;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextHandle_ = 1;
};

// Remembers every call; plays nothing. Effects get increasing handles from 1
// for a non-empty path, 0 for an empty one (or while refusing effects).
class RecordingAudio : public AudioBackend {
public:
    struct Call {
        std::string op;  // "preloadMusic", "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
                         // "preloadEffect", "playEffect", "stopEffect", "stopAllEffects",
                         // "setMusicVolume", "setEffectsVolume"
        std::string path;
        bool loop = false;
        unsigned handle = 0;  // playEffect's result, stopEffect's argument
        float value = 0.0f;   // volumes; gain of playEffect
    };

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Ops of the calls in order, e.g. {"playMusic", "pauseMusic"}.
    std::vector<std::string> ops() const;
    const std::string& currentMusic() const { return music_; }
    bool musicPaused() const { return musicState_ == MusicState::Paused; }
    // Effects started and not stopped (looping ones stay until stopped).
    std::vector<unsigned> activeEffects() const { return active_; }
    // While true, playEffect returns 0 (an audio device that refuses to play).
    void setRefuseEffects(bool refuse) { refuse_ = refuse; }

private:
    enum class MusicState { Stopped, Playing, Paused };
    std::vector<Call> calls_;
    std::string music_;
    MusicState musicState_ = MusicState::Stopped;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextHandle_ = 1;
    std::vector<unsigned> active_;
    bool refuse_ = false;
};

// The installed backend as a recorder, or null when another backend is in use.
RecordingAudio* recorder();

}  // namespace engine::audio
