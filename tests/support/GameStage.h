#pragma once

#include <string>

#include "engine/audio/RecordingAudioBackend.h"
#include "support/Stage.h"

namespace nubo::test {

// The game's one scene with its five layers, built by the real start-up code on a fresh
// director, with every game singleton back at its launch state, a recording audio backend, an
// empty host, and a settings store in a temporary folder. The content folder holds the files a
// test writes into it with addContentFile().
class GameStage : public Stage {
public:
    // Builds the scene the way NuboMain does, unless `buildScene` is false: then the test
    // launches the game itself with launchApp().
    explicit GameStage(bool buildScene = true);
    ~GameStage();

    static constexpr float kLaunchSettleSeconds = 0.5f;

    // Runs the platform's launch call, as the host does once per process.
    void launchApp();
    // Lets the launch animations end, as they have before a player's first touch.
    void settleLaunch();

    RecordingAudioBackend& audio() const { return *audio_; }
    // How many times a sound effect of that file name has been started.
    int plays(const std::string& file) const;
    const std::string& folder() const { return folder_; }
    // The host answers this banner height and has loaded a banner, so the next scene built
    // shows it and lifts the views by it.
    static void raiseBanner(int height);
    // Writes a small file into the content folder so that lookups of that name succeed.
    void addContentFile(const std::string& name) const;

private:
    std::string folder_;
    RecordingAudioBackend* audio_ = nullptr;
};

}  // namespace nubo::test
