/*
 * Turns sound file names into full paths and forwards play, stop and volume calls to a replaceable
 * backend. One shared instance owns the backend, which is set from construction on, and keeps the
 * music volume so that a new backend can be given the same value.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace nubo {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        Log::print("AudioEngine: empty backend ignored");
        return;
    }
    backend_ = std::move(backend);
    // A new backend does not know the volume set earlier; effects and music started on the old one
    // are not carried over.
    backend_->setBackgroundMusicVolume(musicVolume_);
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    return path.empty() ? 0 : backend_->playEffect(path, loop);
}

void AudioEngine::stopEffect(unsigned int id) {
    // 0 is what a failed play returned; there is nothing to stop.
    if (id != 0) {
        backend_->stopEffect(id);
    }
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) {
        backend_->preloadEffect(path);
    }
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // Without a path the backend is not called, so music already playing is left alone.
    if (!path.empty()) {
        backend_->playBackgroundMusic(path, loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    backend_->stopBackgroundMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // NaN fails the comparisons in std::clamp and would come out unchanged.
    if (std::isnan(volume)) {
        Log::print("AudioEngine: music volume that is not a number ignored");
        return;
    }
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setBackgroundMusicVolume(musicVolume_);
}

}  // namespace nubo
