/*
 * Turns the host's calls into work for the engine, with one flag, running_, deciding whether a
 * call does anything. A start checks its values before it changes any state, then resets the
 * singletons, sets the folders, opens the settings, sizes the director and launches the
 * application. Touches and the back key are handed to the director's queue, while a frame runs its
 * main loop directly. A stop takes the run down and clears the flag, after which calls other than
 * a start return without effect.
 */
#include "jni/NativeGame.h"

#include <cmath>
#include <optional>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "game/NuboGameViews.h"
#include "game/frame/NuboApp.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/NuboServerConfig.h"

namespace nubo {
namespace {

// A plain flag without a lock: it relies on callers holding the game on the frame-loop thread.
bool running_ = false;

// An action outside the enum, such as 4, gives no phase, and the caller logs and drops the touch.
std::optional<TouchPhase> phaseOf(int action) {
    switch (action) {
        case NativeGame::kDown:
        case NativeGame::kPointerDown:
            return TouchPhase::Began;
        case NativeGame::kUp:
        case NativeGame::kPointerUp:
            return TouchPhase::Ended;
        case NativeGame::kMove:
            return TouchPhase::Moved;
        case NativeGame::kCancel:
            return TouchPhase::Cancelled;
        default:
            return std::nullopt;
    }
}

// Why the start values cannot be used, or nothing when they can.
const char* startProblem(const NativeGame::Start& start) {
    if (start.contentDir.empty() || start.dataDir.empty()) {
        return "the content and data folders must be named";
    }
    if (start.width <= 0 || start.height <= 0) {
        return "the window must have a size";
    }
    // The comparisons are strict, so at least one point stays free each way: in a window 1280
    // high, insets of 80 and 1200 add up to 1280 and are refused.
    bool insetsFit = start.safeTop >= 0 && start.safeBottom >= 0 && start.safeLeft >= 0 &&
                     start.safeRight >= 0 && start.safeLeft + start.safeRight < start.width &&
                     start.safeTop + start.safeBottom < start.height;
    return insetsFit ? nullptr : "the safe-area insets must fit the window";
}

// The game's singletons as a fresh process has them, for a run after an earlier one.
void resetGameState() {
    HttpClient::getInstance().cancelAll();
    AppManager::getInstance()->reset();
    NuboData::getInstance().reset();
    NuboScreenManager::getInstance().reset();
    NuboSoundManager::getInstance().reset();
}

// The views belong to the process, not to one run: a new run after a stop finds them there.
void registerViewsOnce() {
    static bool registered = false;
    if (!registered) {
        registerGameViews();
        registered = true;
    }
}

}  // namespace

bool NativeGame::start(const Start& start) {
    if (running_) {
        Log::print("jni: start ignored: the game is running; stop it first");
        return false;
    }
    if (const char* problem = startProblem(start)) {
        Log::print("jni: start refused: %s", problem);
        return false;
    }
    // Reached only with usable values, so a refused start leaves the state as it was.
    resetGameState();
    FileUtils& files = FileUtils::getInstance();
    files.setContentRoot(start.contentDir);
    files.setWritablePath(start.dataDir);
    // The folder is read back from FileUtils, so it has to be set before the settings open.
    SettingsStore::getInstance().open(files.getWritablePath() + SettingsStore::kFileName);

    Director& director = Director::getInstance();
    director.reset();
    director.setWinSize(Size(static_cast<float>(start.width), static_cast<float>(start.height)));
    // The rectangle starts at the bottom-left inset: a 720x1280 window with 80 at the top and 40
    // at the bottom gets y 40 and height 1200.
    director.setSafeAreaRect(
        Rect(static_cast<float>(start.safeLeft), static_cast<float>(start.safeBottom),
             static_cast<float>(start.width - start.safeLeft - start.safeRight),
             static_cast<float>(start.height - start.safeTop - start.safeBottom)));
    NuboServerConfig::getInstance().configure(std::nullopt);
    registerViewsOnce();
    NuboApp().applicationDidFinishLaunching();
    // Set only after the launch has returned, so a frame asked for during it would do nothing.
    running_ = true;
    Log::print("%s: %dx%d, content %s", kStartedLog, start.width, start.height,
               start.contentDir.c_str());
    return true;
}

void NativeGame::frame(float dt) {
    if (!running_) {
        return;
    }
    // Infinity is refused as well as NaN; a step of zero passes.
    if (!std::isfinite(dt) || dt < 0) {
        Log::print("jni: frame skipped: time step %f is not a duration", static_cast<double>(dt));
        return;
    }
    Director::getInstance().mainLoop(dt);
}

void NativeGame::touch(int action, int id, float x, float y) {
    if (!running_) {
        return;
    }
    std::optional<TouchPhase> phase = phaseOf(action);
    if (!phase || !std::isfinite(x) || !std::isfinite(y)) {
        Log::print("jni: touch ignored: action %d at %f, %f", action, static_cast<double>(x),
                   static_cast<double>(y));
        return;
    }
    Director& director = Director::getInstance();
    // The host counts y downwards and the scene upwards, so in a window 1280 high a touch at y 200
    // is queued at 1080.
    director.queueTouch(*phase, id, Vec2(x, director.getWinSize().height - y));
}

void NativeGame::back() {
    if (!running_) {
        return;
    }
    Director& director = Director::getInstance();
    // The host reports one event for the key, so the press and its release are queued together, in
    // that order.
    director.queueKey(KeyCode::Back, true);
    director.queueKey(KeyCode::Back, false);
}

void NativeGame::background() {
    if (running_) {
        NuboApp().applicationDidEnterBackground();
    }
}

void NativeGame::foreground() {
    if (running_) {
        NuboApp().applicationWillEnterForeground();
    }
}

void NativeGame::stop() {
    if (!running_) {
        return;
    }
    HttpClient::getInstance().cancelAll();
    Director::getInstance().reset();
    // Drained after the scene has ended, because no further frame of this run follows. The
    // settings are still open at this point.
    AutoreleasePool::instance().drain();
    SettingsStore::getInstance().close();
    // NuboData and the other game singletons are not reset here; the next start does that.
    running_ = false;
    Log::print("%s", kStoppedLog);
}

bool NativeGame::running() {
    return running_;
}

}  // namespace nubo
