/*
 * Plays music and effects through SDL_mixer as the game's audio backend. openMixerAudio starts SDL
 * audio, opens the device and then hands a MixerAudio to the audio layer; closeMixerAudio undoes
 * this in reverse. Music and effects are loaded on first use and kept by path until the backend is
 * destroyed, and paths that failed are remembered too. Each mixer channel stores the handle of the
 * effect last started on it, which is how stopEffect finds its channel.
 */
#include "engine/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/platform/files.h"

namespace engine::sdl {

namespace {
constexpr int kChannels = 32;
bool g_deviceOpen = false;

int toMixVolume(float v) {
    // Written as a negated test so that NaN also gives silence. Otherwise 0.5 becomes 64 of
    // SDL_mixer's 128, and values above 1 count as 1.
    if (!(v > 0)) return 0;
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

bool openMixerAudio(bool mute) {
    if (g_deviceOpen) return true;
    if (mute) {
        log("audio: muted (--mute); the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf(LogLevel::Warning, "audio: no sound device (%s); the game runs silent", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        logf(LogLevel::Warning, "audio: no sound device (%s); the game runs silent", Mix_GetError());
        // Unwinds what was started so far; g_deviceOpen is still false, so a later call can try
        // again.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_deviceOpen = true;
    // Must match the size of channelHandle_, which is indexed by channel number.
    Mix_AllocateChannels(kChannels);
    audio::setBackend(std::make_unique<MixerAudio>());
    return true;
}

void closeMixerAudio() {
    if (!g_deviceOpen) return;
    audio::setBackend(nullptr);  // frees the chunks and music while the device is open
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceOpen = false;
}

// Handle 0 means that no effect is recorded on the channel.
MixerAudio::MixerAudio() : channelHandle_(kChannels, 0) {}

MixerAudio::~MixerAudio() {
    // Playback stops first so that nothing is still reading the chunks and music freed below.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [p, c] : chunks_) Mix_FreeChunk(c);
    for (auto& [p, m] : musics_) Mix_FreeMusic(m);
}

std::string MixerAudio::resolve(const std::string& path) {
    if (path.empty()) return "";
    if (path.front() == '/') return files::fileExists(path) ? path : "";
    return files::fullPathFor(path);
}

Mix_Music* MixerAudio::music(const std::string& path) {
    auto it = musics_.find(path);
    if (it != musics_.end()) return it->second;
    // A path that failed is not tried again, which also keeps the warning to one.
    if (missing_.count(path)) return nullptr;
    std::string full = resolve(path);
    Mix_Music* m = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
    if (!m) {
        missing_.insert(path);
        logf(LogLevel::Warning, "audio: cannot play music %s (%s)", path.c_str(),
             full.empty() ? "no such file" : Mix_GetError());
        return nullptr;
    }
    musics_[path] = m;
    return m;
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    if (missing_.count(path)) return nullptr;
    std::string full = resolve(path);
    Mix_Chunk* c = full.empty() ? nullptr : Mix_LoadWAV(full.c_str());
    if (!c) {
        missing_.insert(path);
        logf(LogLevel::Warning, "audio: cannot play effect %s (%s)", path.c_str(),
             full.empty() ? "no such file" : Mix_GetError());
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

void MixerAudio::preloadMusic(const std::string& path) {
    music(path);
}

void MixerAudio::playMusic(const std::string& path, bool loop) {
    Mix_HaltMusic();
    current_ = path;
    // Set before loading, so a missing file still counts as playing.
    state_ = path.empty() ? State::Stopped : State::Playing;
    if (path.empty()) return;
    if (Mix_Music* m = music(path)) {
        Mix_VolumeMusic(toMixVolume(musicVolume_));
        // For music the number is how many times to play, so 1 is once. Mix_PlayChannel counts
        // extra repeats instead, so there 0 is once.
        Mix_PlayMusic(m, loop ? -1 : 1);
    }
}

void MixerAudio::stopMusic() {
    Mix_HaltMusic();
    state_ = State::Stopped;
}

void MixerAudio::pauseMusic() {
    if (state_ != State::Playing) return;
    Mix_PauseMusic();
    state_ = State::Paused;
}

void MixerAudio::resumeMusic() {
    if (state_ != State::Paused) return;
    Mix_ResumeMusic();
    state_ = State::Playing;
}

void MixerAudio::setMusicVolume(float volume) {
    // std::clamp would let NaN through, so it is turned into 0 first.
    musicVolume_ = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    Mix_VolumeMusic(toMixVolume(musicVolume_));
}

void MixerAudio::preloadEffect(const std::string& path) {
    chunk(path);
}

unsigned MixerAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    (void)pitch;  // SDL_mixer has no pitch; effects play at their own
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    // Channel -1 asks for any free channel. When all are busy the result is -1 and the caller gets
    // handle 0.
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(channelHandle_.size())) return 0;
    float g = std::isnan(gain) ? 1.0f : std::clamp(gain, 0.0f, 1.0f);
    // The effects volume is mixed in here, at the start: gain 0.5 at volume 0.5 gives 0.25, or 32
    // of 128.
    Mix_Volume(ch, toMixVolume(g * effectsVolume_));
    float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Left and right add up to 255: pan 0 gives 127 and 128, pan 1 gives 0 and 255, pan -1 gives
    // 255 and 0.
    Uint8 right = static_cast<Uint8>(std::lround(127.5f * (1 + p)));
    Mix_SetPanning(ch, static_cast<Uint8>(255 - right), right);
    unsigned handle = nextHandle_++;
    // After the counter wraps round, 0 is skipped because it means that nothing was played.
    if (nextHandle_ == 0) nextHandle_ = 1;
    // Overwrites the handle of the effect that used this channel before, so stopping that old
    // handle cannot cut off the new sound.
    channelHandle_[static_cast<size_t>(ch)] = handle;
    return handle;
}

void MixerAudio::stopEffect(unsigned handle) {
    if (handle == 0) return;
    for (size_t ch = 0; ch < channelHandle_.size(); ++ch) {
        if (channelHandle_[ch] == handle) {
            channelHandle_[ch] = 0;
            Mix_HaltChannel(static_cast<int>(ch));
        }
    }
}

void MixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(channelHandle_.begin(), channelHandle_.end(), 0);
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
}

}  // namespace engine::sdl
