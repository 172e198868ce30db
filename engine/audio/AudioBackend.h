#pragma once

#include <string>

namespace nubo {

// Where AudioEngine sends its calls once it has resolved the file names: the desktop runner
// plays them, headless runs and tests record them. Paths are full paths of existing files.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadEffect(const std::string& path) = 0;
    // Returns the id of the started effect, or 0 when it could not be started.
    virtual unsigned int playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
};

}  // namespace nubo
