#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace nubo {

// A backend that plays nothing and records every call, for tests and headless runs. Effects
// have no duration here: a started effect counts as playing until it is stopped.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        enum class Kind {
            PreloadEffect,
            PlayEffect,
            StopEffect,
            StopAllEffects,
            PlayMusic,
            StopMusic,
            SetMusicVolume
        };
        Kind kind;
        std::string file{};
        unsigned int id = 0;
        bool loop = false;
        float volume = 0.0f;
    };

    void preloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    bool isPlaying(unsigned int id) const { return playing_.count(id) != 0; }
    const std::set<unsigned int>& playingEffects() const { return playing_; }
    // The music file playing now, "" when none.
    const std::string& currentMusic() const { return music_; }

private:
    std::vector<Call> calls_;
    std::set<unsigned int> playing_;
    std::string music_;
    unsigned int lastId_ = 0;
};

}  // namespace nubo
