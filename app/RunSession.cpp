/*
 * Sets up a run from its options, drives it frame by frame and turns the outcome into an exit
 * status. start() comes first: it prepares the shared engine objects, builds the drivers and
 * launches the game or a demo. Each frame() then updates the first unfinished driver, runs the
 * Director's loop and draws or skips, until finished() is true and finish() reports. Failures
 * gather in failed_, which is not cleared again.
 */
#include "app/RunSession.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/CrashReport.h"
#include "app/DemoScene.h"
#include "app/GameScriptHooks.h"
#include "app/LockDemoView.h"
#include "app/Monkey.h"
#include "app/MonkeyCourse.h"
#include "app/SampleServer.h"
#include "app/SceneEntry.h"
#include "app/SimulatedHost.h"
#include "app/SkeletonDemoScene.h"
#include "app/ToolkitDemoView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/base/Random.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/CairoRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "game/NuboGameViews.h"
#include "game/frame/NuboApp.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/NuboServerConfig.h"

namespace nubo {
namespace {

// The whole text must be a number that fits an int: "12" gives 12, while "12px", "+5",
// "99999999999" and an empty text give nothing, so applySettings() stores them as text.
std::optional<int> asInteger(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

RunSession::RunSession(RunnerOptions options) : options_(std::move(options)) {}

RunSession::~RunSession() {
    // Requests are cancelled while the sample server is still up, and the host goes before the
    // Director is reset. The pool is drained last, so that what the earlier steps left in it goes
    // too.
    HttpClient::getInstance().cancelAll();
    if (server_) {
        server_->stop();
    }
    host_.reset();
    Director& director = Director::getInstance();
    director.reset();
    AutoreleasePool::instance().drain();
}

bool RunSession::start(bool renderEveryFrame) {
    MissingLookups::clear();
    // Seeded before loadScript(), where Monkey::generate() draws the whole monkey script; a draw
    // added in between would change what a seed plays.
    Random::seed(options_.seed);

    FileUtils& files = FileUtils::getInstance();
    if (!std::filesystem::is_directory(options_.contentDir)) {
        Log::print("runner: content folder %s not found, running on generated art",
                   options_.contentDir.c_str());
    }
    files.setContentRoot(options_.contentDir);
    // The data folder has to be set before the settings file is opened, as the file's path is
    // built from getWritablePath().
    if (!options_.dataDir.empty()) {
        files.setWritablePath(options_.dataDir);
    }
    SettingsStore::getInstance().open(files.getWritablePath() + SettingsStore::kFileName);
    applySettings();
    AudioEngine::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());

    Director& director = Director::getInstance();
    director.reset();
    director.setWinSize(options_.window);
    // The safe area keeps the full width and loses safeTop points of height: a 720x1280 window
    // with 40 points covered leaves 720x1240 from the origin.
    director.setSafeAreaRect(
        Rect(0, 0, options_.window.width, options_.window.height - options_.safeTop));

    // Every run starts from the frame's own scene rows; the game or the demo adds its views.
    NuboSceneTable::getInstance().reset();
    if (options_.demo == RunnerOptions::Demo::None || options_.demo == RunnerOptions::Demo::Locks) {
        GameScriptHooks::install(hooks_);
        createHost();
    }
    if (options_.demo == RunnerOptions::Demo::None) {
        // Before the monkey is made: walking it needs to know which scenes have a view.
        registerGameViews();
    }
    if (!loadScript()) {
        failed_ = true;
        return false;
    }
    // A renderer is made only when something may be drawn: every frame, a --shots folder or a Shot
    // command in a driver. That is why the drivers have to be loaded by now. Without a renderer
    // draw() does nothing and capture() returns false.
    bool wantsShots = !options_.shots.empty();
    for (const auto& driver : drivers_) {
        for (const ScriptCommand& command : driver->script().commands()) {
            wantsShots = wantsShots || command.kind == ScriptCommand::Kind::Shot;
        }
    }
    drawEveryFrame_ = renderEveryFrame || options_.stats;
    if (drawEveryFrame_ || wantsShots) {
        renderer_ = CairoRenderer::create(options_.window);
    }
    if (options_.stats) {
        stats_ = std::make_unique<FrameStats>();
    }
    if (monkey_) {
        CrashReport::install();
    }
    launch();
    return true;
}

void RunSession::launch() {
    switch (options_.demo) {
        case RunnerOptions::Demo::Engine:
            Director::getInstance().runWithScene(DemoScene::create());
            return;
        case RunnerOptions::Demo::Toolkit:
            // The toolkit works inside the game's own frame: its five layers, the effect layer
            // that carries dragged copies, and the main layer that holds the one scene view.
            NuboMain().onRun();
            NuboMainLayer::getInstance()->addUINode(ToolkitDemoView::create());
            disableSceneLeavingButtons();
            return;
        case RunnerOptions::Demo::Locks:
            // The locks need the host that plays the advertisements, as in the game.
            NuboMain().onRun();
            NuboMainLayer::getInstance()->addUINode(LockDemoView::create());
            disableSceneLeavingButtons();
            host_->start();
            return;
        case RunnerOptions::Demo::Skeletons:
            Director::getInstance().runWithScene(SkeletonDemoScene::create());
            return;
        case RunnerOptions::Demo::None:
            break;
    }
    // The server address is set before the game launches, and the start scene is entered last,
    // once the launch is done and the host has started.
    configureServer();
    NuboApp().applicationDidFinishLaunching();
    host_->start();
    enterStartScene();
}

void RunSession::enterStartScene() {
    if (!options_.startScene.empty()) {
        SceneEntry::enter(options_.startScene);
    }
}

void RunSession::disableSceneLeavingButtons() {
    // The demo is one scene: the bar's buttons that would switch to a game scene show, as the
    // bar's layout needs them, but take no taps.
    for (MenuItemImage* button : NuboButtonLayer::getInstance()->sceneLeavingButtons()) {
        button->setEnabled(false);
    }
}

void RunSession::createHost() {
    host_ = std::make_unique<SimulatedHost>();
    for (const char* event : {SimulatedHost::kBannerLoaded, SimulatedHost::kBannerClosed,
                              SimulatedHost::kInterstitialReady, SimulatedHost::kInterstitialClosed,
                              SimulatedHost::kVideoReady, SimulatedHost::kVideoComplete,
                              SimulatedHost::kVideoClosed, SimulatedHost::kAppList}) {
        // The name is copied into the lambda, but host_ is read through the session when the event
        // fires, so these events must not fire once the destructor has reset host_.
        hooks_.addHostEvent(event, [this, name = std::string(event)](const std::string& arg) {
            host_->fireEvent(name, arg);
        });
    }
}

void RunSession::configureServer() {
    NuboServerConfig& config = NuboServerConfig::getInstance();
    // --server wins over the environment variable, and either one keeps the sample server from
    // being made. A variable that is set but empty counts as unset.
    if (!options_.server.empty()) {
        config.configure(options_.server);
        return;
    }
    const char* fromEnvironment = std::getenv(NuboServerConfig::kEnvironmentVariable);
    if (fromEnvironment && *fromEnvironment) {
        config.configure(std::nullopt);
        return;
    }
    server_ = std::make_unique<SampleServer>();
    if (!server_->start(options_.contentDir + "/" + kServerDataFolder)) {
        Log::print("runner: the sample server did not start; the game runs without it");
        config.configure(std::nullopt);
        return;
    }
    config.configure(server_->baseUrl());
}

void RunSession::applySettings() {
    SettingsStore& store = SettingsStore::getInstance();
    for (const auto& [key, value] : options_.settings) {
        // The most specific type is tried first: "true" becomes a boolean, "007" the integer 7,
        // and "1.5" stays text.
        if (value == "true" || value == "false") {
            store.setBoolForKey(key, value == "true");
        } else if (auto number = asInteger(value)) {
            store.setIntegerForKey(key, *number);
        } else {
            store.setStringForKey(key, value);
        }
    }
}

bool RunSession::loadScript() {
    if (!options_.script.empty()) {
        Script::Parsed parsed = Script::load(options_.script);
        if (!parsed.ok()) {
            Log::print("%s: %s", ScriptRunner::kFailureLog, parsed.error.c_str());
            return false;
        }
        drivers_.push_back(std::make_unique<ScriptRunner>(
            std::move(parsed.script), hooks_, options_.shots,
            [this](Texture::Premultiplied& frame) { return capture(frame); }));
    }
    if (options_.monkey > 0) {
        // A demo is one scene: walking it is staying in it.
        bool walksScenes = options_.monkeyMode == RunnerOptions::MonkeyMode::Walk &&
                           options_.demo == RunnerOptions::Demo::None;
        // The course is made before the monkey's runner because totalEvents() sets the length of
        // its script: 50 events over 4 walked scenes make 200. The runner's gate then asks the
        // same course about the commands.
        course_ = std::make_unique<MonkeyCourse>(
            options_.monkeyMode, options_.monkey,
            walksScenes ? SceneEntry::playableScenes() : std::vector<CURRENTSCENE>{},
            [this] { return sceneLabel(); });
        // The monkey's runner gets no capture function, as its script holds only waits, taps,
        // drags and keys.
        drivers_.push_back(std::make_unique<ScriptRunner>(
            Monkey::generate(course_->totalEvents(), options_.window), hooks_, options_.shots,
            nullptr));
        monkey_ = drivers_.back().get();
        monkey_->setGate([this](const ScriptCommand& command) { return course_->admit(command); });
    }
    for (const auto& driver : drivers_) {
        if (!driver->validate()) {
            return false;
        }
    }
    return true;
}

// The first unfinished driver plays, so the monkey waits until the script is done; nullptr means
// that all have finished or that there are none.
ScriptRunner* RunSession::activeDriver() {
    for (const auto& driver : drivers_) {
        if (!driver->finished()) {
            return driver.get();
        }
    }
    return nullptr;
}

void RunSession::frame(float dt) {
    // In the background nothing moves: neither the scene nor the script.
    if (!Director::getInstance().isAnimating()) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    shotSeconds_ = 0;
    ScriptRunner* driver = activeDriver();
    // Taken before update() can move it on, so the frame's time is charged to the command it began
    // with.
    const std::size_t position = driver ? driver->position() : 0;
    if (driver) {
        driver->update(dt);
        failed_ = failed_ || driver->failed();
    }
    // Set before the main loop runs, so that the context is already in place if the game crashes
    // there.
    if (monkey_ && driver == monkey_) {
        CrashReport::setContext("monkey event " + std::to_string(monkey_->position() + 1) +
                                " (seed " + std::to_string(options_.seed) + ")");
    }
    // The slow-frame limit covers the main loop and the drawing alone; the driver's update lies
    // before this point and does not count towards it.
    const Clock::time_point loopBegin = Clock::now();
    Director::getInstance().mainLoop(dt);
    const Clock::time_point logicEnd = Clock::now();
    draw();
    const Clock::time_point end = Clock::now();
    std::chrono::duration<double> took = end - loopBegin;
    if (monkey_ && driver == monkey_ && position < monkey_->script().commands().size()) {
        course_->frameTook(took.count(), monkey_->script().commands()[position].line);
    }
    if (monkey_ && took.count() > kSlowFrameSeconds) {
        Log::print("monkey: a frame took %.2f s (limit %.0f s) near command %zu (seed %u)",
                   took.count(), kSlowFrameSeconds, monkey_->position() + 1, options_.seed);
        failed_ = true;
    }
    if (stats_) {
        std::chrono::duration<double> logic = logicEnd - begin;
        std::chrono::duration<double> drawing = end - logicEnd;
        // capture() draws within the logic span, so its time is moved over to drawing. With 30 ms
        // up to logicEnd, 20 of them spent on a shot, and 5 ms in draw(), the record is 10 ms of
        // logic and 25 ms of drawing.
        stats_->record(logic.count() - shotSeconds_, drawing.count() + shotSeconds_,
                       [&] { return place(driver, position); });
    }
    // Asked again after the update, so the frame in which the last driver finishes is already the
    // first grace frame.
    if (!activeDriver()) {
        ++graceFrames_;
    }
    elapsed_ += dt;
}

void RunSession::draw() {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!renderer_) {
        return;
    }
    if (drawEveryFrame_ && scene) {
        renderer_->renderScene(*scene);
    } else {
        renderer_->skipFrame();
    }
}

FrameStats::Place RunSession::place(const ScriptRunner* driver, std::size_t position) const {
    FrameStats::Place where{sceneLabel(), "after the script"};
    // The text "after the script" stands when there are drivers but none of them was still
    // playing.
    if (driver && driver == monkey_) {
        where.script = "monkey event " + std::to_string(position + 1);
    } else if (driver && position < driver->script().commands().size()) {
        where.script = "line " + std::to_string(driver->script().commands()[position].line);
    } else if (drivers_.empty()) {
        where.script = "no script";
    }
    return where;
}

std::string RunSession::sceneLabel() const {
    // A demo has one fixed label, so a monkey playing in it gathers its counts under a single
    // name.
    switch (options_.demo) {
        case RunnerOptions::Demo::Engine:
            return std::string("demo ") + RunnerOptions::kEngineDemoName;
        case RunnerOptions::Demo::Toolkit:
            return std::string("demo ") + RunnerOptions::kToolkitDemoName;
        case RunnerOptions::Demo::Locks:
            return std::string("demo ") + RunnerOptions::kLocksDemoName;
        case RunnerOptions::Demo::Skeletons:
            return std::string("demo ") + RunnerOptions::kSkeletonsDemoName;
        case RunnerOptions::Demo::None:
            break;
    }
    return GameScriptHooks::sceneName(NuboScreenManager::getInstance().CurrentScene);
}

bool RunSession::finished() const {
    if (failed_) {
        return true;
    }
    // Without drivers a headless run ends by time, after about 180 frames of 1/60 s, and a run in
    // a window is ended here only by a failure.
    if (drivers_.empty()) {
        return options_.headless && elapsed_ >= kUnscriptedSeconds;
    }
    return graceFrames_ >= kGraceFrames;
}

bool RunSession::strictCheckPassed() {
    if (!options_.strict || MissingLookups::empty()) {
        return true;
    }
    Log::print("strict: %zu missing lookups:", MissingLookups::all().size());
    for (const std::string& missing : MissingLookups::all()) {
        Log::print("    %s", missing.c_str());
    }
    return false;
}

int RunSession::finish() {
    // failed() is read after finishShots(), so that a failure found while finishing the shots
    // still counts.
    for (const auto& driver : drivers_) {
        driver->finishShots();
        failed_ = failed_ || driver->failed();
    }
    // A driver left unfinished means the run was cut short, which counts as a failure. With
    // failed_ already set the message is left out, since a failure ends a run early by itself.
    if (!failed_ && activeDriver()) {
        Log::print("runner: stopped before the script ended");
        failed_ = true;
    }
    if (course_) {
        course_->report();
    }
    if (stats_) {
        for (const std::string& line : stats_->report(FrameStats::peakMemoryBytes())) {
            Log::print("%s", line.c_str());
        }
    }
    // The strict check is reached only when nothing else failed, so a run that has already failed
    // does not list its missing lookups.
    bool passed = !failed_ && strictCheckPassed();
    Log::print("%s", passed ? kPassedLog : kFailedLog);
    return passed ? kPassedStatus : kFailedStatus;
}

bool RunSession::capture(Texture::Premultiplied& frame) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!renderer_ || !scene) {
        return false;
    }
    const auto begin = std::chrono::steady_clock::now();
    renderer_->renderScene(*scene);
    renderer_->readPremultiplied(frame);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    shotSeconds_ += took.count();
    return true;
}

}  // namespace nubo
