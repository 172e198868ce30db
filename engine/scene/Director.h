#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchPhase.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/scene/Scheduler.h"

namespace nubo {

class Renderer;
class Scene;

// Runs the frame loop for the one running scene. A frame, in order: per-frame hooks (finished
// network transfers), schedules and actions, queued input, the autorelease pool, rendering.
// The desktop runner feeds real time; tests and headless runs feed fixed 1/60 s steps.
class Director {
public:
    static Director& getInstance();

    Size getWinSize() const { return winSize_; }
    void setWinSize(Size size);
    // The part of the window not covered by a notch or system bars, in points.
    Rect getSafeAreaRect() const { return safeArea_; }
    void setSafeAreaRect(Rect rect) { safeArea_ = rect; }

    void runWithScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    float getAnimationInterval() const { return animationInterval_; }
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Asks every cache that registered for it to drop what it holds.
    void purgeCachedData();
    void addPurgeHandler(std::function<void()> handler);
    // Runs at the start of every frame, before schedules.
    void addFrameHook(std::function<void()> hook);

    void queueTouch(TouchPhase phase, int id, Vec2 location);
    void queueKey(KeyCode key, bool pressed);

    // Runs one frame of dt seconds; does nothing while the loop is stopped.
    void mainLoop(float dt);

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    Scheduler& getScheduler() { return scheduler_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }
    double getTotalTime() const { return totalTime_; }
    std::uint64_t getFrameCount() const { return frames_; }

    // Ends the running scene and forgets all input, listeners and schedules; for tests and for
    // a runner that starts over.
    void reset();

private:
    struct QueuedInput {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 location;
        KeyCode key = KeyCode::None;
        bool pressed = false;
    };

    Director() = default;
    void dispatchQueuedInput();

    Size winSize_{720, 1280};
    Rect safeArea_{0, 0, 720, 1280};
    RefPtr<Scene> runningScene_;
    float animationInterval_ = 1.0f / 60.0f;
    bool animating_ = true;
    Renderer* renderer_ = nullptr;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    std::vector<std::function<void()>> purgeHandlers_;
    std::vector<std::function<void()>> frameHooks_;
    std::vector<QueuedInput> input_;
    double totalTime_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace nubo
