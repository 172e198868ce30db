#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace nubo {

// Plays the game's sounds through SDL2_mixer: each effect on a free mixer channel, music on the
// mixer's music stream. Decoded effects are kept by path for the life of the backend.
class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 16;
    static constexpr int kSampleRate = 44100;

    // Opens the default audio device; nullptr (with one log line) when there is none.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void preloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;

    // True while the effect with this id is still sounding on its channel.
    bool isPlaying(unsigned int id) const;
    bool isMusicPlaying() const;
    float musicVolume() const;

private:
    SdlMixerAudioBackend() = default;

    Mix_Chunk* load(const std::string& path);
    // The channel the effect plays on, or -1 when it has finished or was replaced.
    int channelOf(unsigned int id) const;

    std::map<std::string, Mix_Chunk*> chunks_;
    // The effect id last started on each channel; a channel reused for another effect forgets
    // the old id.
    std::vector<unsigned int> channelIds_;
    unsigned int lastId_ = 0;
    Mix_Music* music_ = nullptr;
};

}  // namespace nubo
