/*
 * Appends an entry to calls_ for each audio call and updates the set of playing effects and the
 * current music to match, so both the history and the present state can be checked.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace nubo {

using Kind = RecordingAudioBackend::Call::Kind;

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    calls_.push_back({Kind::PreloadEffect, path});
}

unsigned int RecordingAudioBackend::playEffect(const std::string& path, bool loop) {
    // Counting before use makes the first id 1, since 0 means a failed start.
    unsigned int id = ++lastId_;
    playing_.insert(id);
    calls_.push_back({Kind::PlayEffect, path, id, loop});
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned int id) {
    // Erasing an unknown id does nothing, yet the call is still recorded.
    playing_.erase(id);
    calls_.push_back({Kind::StopEffect, "", id});
}

void RecordingAudioBackend::stopAllEffects() {
    playing_.clear();
    calls_.push_back({Kind::StopAllEffects});
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    music_ = path;
    calls_.push_back({Kind::PlayMusic, path, 0, loop});
}

void RecordingAudioBackend::stopBackgroundMusic() {
    music_.clear();
    calls_.push_back({Kind::StopMusic});
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    calls_.push_back({Kind::SetMusicVolume, "", 0, false, volume});
}

}  // namespace nubo
