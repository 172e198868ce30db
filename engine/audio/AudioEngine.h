#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace nubo {

// The sound interface the game uses. It finds sound files through the search paths and hands
// the full paths to the backend; a missing file is reported as a missing lookup and plays
// nothing. Until a backend is set, calls are recorded by a RecordingAudioBackend.
class AudioEngine {
public:
    static AudioEngine& getInstance();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *backend_; }

    // Returns the effect's id, 0 when the file is missing or the backend could not play it.
    unsigned int playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void preloadEffect(const std::string& file);

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    // Volumes are clamped to [0, 1]; a value that is not a number is ignored.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

private:
    AudioEngine();

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
};

}  // namespace nubo
