#pragma once

#include <memory>
#include <vector>

#include "app/FrameStats.h"
#include "app/RunnerOptions.h"
#include "app/ScriptHooks.h"
#include "app/ScriptRunner.h"

namespace nubo {

class CairoRenderer;
class MonkeyCourse;
class SampleServer;
class SimulatedHost;

// One run of the program, whatever drives its frames: prepares the folders, settings, seed,
// window size and scene from the options, plays the script and then the monkey before each
// frame, and decides the exit status. The headless loop and the window both drive it.
class RunSession {
public:
    static constexpr int kPassedStatus = 0;
    static constexpr int kFailedStatus = 1;
    // Frames still run after the last command, so that what it started can settle and fail.
    static constexpr int kGraceFrames = 10;
    // How long a headless run without script or monkey lasts.
    static constexpr float kUnscriptedSeconds = 3.0f;
    // A monkey frame slower than this fails the run.
    static constexpr double kSlowFrameSeconds = 1.0;
    static constexpr const char* kPassedLog = "run passed";
    static constexpr const char* kFailedLog = "run failed";
    // The embedded sample server's data, inside the content folder.
    static constexpr const char* kServerDataFolder = "server";

    explicit RunSession(RunnerOptions options);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Prepares everything and shows the first scene; false (logged) when the run cannot start,
    // for example because the script does not parse. `renderEveryFrame` draws every frame
    // (the window shows each one); otherwise only shots draw, since drawing changes nothing
    // in the game. `--stats` draws every frame too, so that drawing is measured.
    bool start(bool renderEveryFrame);
    // Plays what is due, then runs one frame of dt seconds and draws it when every frame is
    // drawn.
    void frame(float dt);
    bool finished() const;
    // Logs the outcome (in strict mode the missing lookups, with `--stats` the frame table)
    // and returns the exit status.
    int finish();

    const RunnerOptions& options() const { return options_; }
    // Where the game adds its host events and expectations before start().
    ScriptHooks& hooks() { return hooks_; }
    CairoRenderer* renderer() const { return renderer_.get(); }
    // The scene drawn now, nullptr when there is no renderer.
    bool capture(Texture::Premultiplied& frame);

private:
    void applySettings();
    // Starts the game, or the demo that --demo names.
    void launch();
    // Points the game at --server or NUBO_SERVER, or else at the embedded sample server.
    void configureServer();
    // Enters the --start-scene scene as a player would be there (SceneEntry).
    void enterStartScene();
    void disableSceneLeavingButtons();
    // The host the game runs in, with the script's `host` events wired to its callbacks.
    void createHost();
    bool loadScript();
    bool strictCheckPassed();
    ScriptRunner* activeDriver();
    void draw();
    // Where a frame fell, for the frame table: the scene and the driver's command.
    FrameStats::Place place(const ScriptRunner* driver, std::size_t position) const;
    std::string sceneLabel() const;

    RunnerOptions options_;
    ScriptHooks hooks_;
    std::unique_ptr<CairoRenderer> renderer_;
    std::unique_ptr<SampleServer> server_;
    std::unique_ptr<SimulatedHost> host_;
    // The script, then the monkey, played one after the other.
    std::vector<std::unique_ptr<ScriptRunner>> drivers_;
    ScriptRunner* monkey_ = nullptr;
    std::unique_ptr<MonkeyCourse> course_;
    bool drawEveryFrame_ = false;
    std::unique_ptr<FrameStats> stats_;
    // Time spent drawing shots within the frame being played.
    double shotSeconds_ = 0;
    bool failed_ = false;
    int graceFrames_ = 0;
    float elapsed_ = 0;
};

}  // namespace nubo
