/*
 * Puts SDL2_mixer behind the engine's audio interface. open() brings up SDL's audio, then the
 * mixer device, then its channels, and the destructor takes them down in the opposite order.
 * Effects are decoded by load(), and each start writes a new id into the slot of its channel in
 * channelIds_, through which later calls find the sound again. Music has a single slot, music_,
 * refilled at each start.
 */
#include "app/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace nubo {

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::print("audio: no audio system (%s); sounds are recorded, not played", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::print("audio: no audio device (%s); sounds are recorded, not played", Mix_GetError());
        // Balances the SDL_InitSubSystem above, as no object exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    // 0 marks a channel that has played nothing yet; real ids start at 1.
    backend->channelIds_.assign(kChannels, 0);
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Sounds are halted before their data is freed, and the data is freed while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
    }
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The chunk returned belongs to chunks_, so callers must not free it. A failed decode is not
// remembered: the next call tries the file again.
Mix_Chunk* SdlMixerAudioBackend::load(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) {
        return found->second;
    }
    // The file is opened and closed here: the mixer leaks it when decoding fails early.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) {
        SDL_RWclose(file);
    }
    if (!chunk) {
        Log::print("audio: cannot decode %s (%s)", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    load(path);
}

unsigned int SdlMixerAudioBackend::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* chunk = load(path);
    if (!chunk) {
        return 0;
    }
    // The mixer counts extra repeats here: -1 loops without end, 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        Log::print("audio: no free channel for %s", path.c_str());
        return 0;
    }
    // Overwriting the slot is what makes channelOf() lose the effect that used this channel
    // before.
    channelIds_[static_cast<std::size_t>(channel)] = ++lastId_;
    return lastId_;
}

int SdlMixerAudioBackend::channelOf(unsigned int id) const {
    auto found = std::find(channelIds_.begin(), channelIds_.end(), id);
    // 0 is refused explicitly because it would match an unused channel.
    if (id == 0 || found == channelIds_.end()) {
        return -1;
    }
    int channel = static_cast<int>(found - channelIds_.begin());
    // An id stays in its slot after the sound ends, so the mixer is asked whether the channel
    // still plays.
    return Mix_Playing(channel) ? channel : -1;
}

void SdlMixerAudioBackend::stopEffect(unsigned int id) {
    int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

bool SdlMixerAudioBackend::isPlaying(unsigned int id) const {
    return channelOf(id) >= 0;
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    // Done before loading, so a file that cannot be decoded leaves silence and not the old tune.
    stopBackgroundMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        Log::print("audio: cannot decode music %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    // Unlike for effects, the count here is of plays, so 1 means once.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudioBackend::stopBackgroundMusic() {
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    // Rounded to the mixer's whole steps of 0 to 128: 0.3 gives 38.4 and is set as 38, which
    // musicVolume() reads back as about 0.297.
    Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

float SdlMixerAudioBackend::musicVolume() const {
    // -1 asks for the volume without changing it.
    return static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
}

}  // namespace nubo
