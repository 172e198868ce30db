/*
 * Drives the frame loop and holds the running scene, the scheduler, the event dispatcher and the
 * input waiting for the next frame. Touches and keys are only queued as they arrive; mainLoop
 * hands them out after schedules and actions have run, then drains the autorelease pool and draws.
 * Switching scenes ends the old one completely before the new one enters.
 */
#include "engine/scene/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace nubo {

Director& Director::getInstance() {
    // Never freed: nodes still alive at exit unregister from it in their destructors.
    static Director* director = new Director();
    return *director;
}

void Director::setWinSize(Size size) {
    winSize_ = size;
    // A new size resets the safe area to the whole window, so setSafeAreaRect has to come after
    // it.
    safeArea_ = Rect(0, 0, size.width, size.height);
}

void Director::runWithScene(Scene* scene) {
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    runningScene_ = scene;
    if (runningScene_) {
        runningScene_->onEnter();
    }
}

void Director::purgeCachedData() {
    for (auto& handler : purgeHandlers_) {
        handler();
    }
}

void Director::addPurgeHandler(std::function<void()> handler) {
    purgeHandlers_.push_back(std::move(handler));
}

void Director::addFrameHook(std::function<void()> hook) {
    frameHooks_.push_back(std::move(hook));
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 location) {
    QueuedInput input;
    input.phase = phase;
    input.id = id;
    input.location = location;
    input_.push_back(input);
}

void Director::queueKey(KeyCode key, bool pressed) {
    QueuedInput input;
    input.isKey = true;
    input.key = key;
    input.pressed = pressed;
    input_.push_back(input);
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        return;
    }
    for (auto& hook : frameHooks_) {
        hook();
    }
    scheduler_.update(dt);
    dispatchQueuedInput();
    AutoreleasePool::instance().drain();
    if (renderer_ && runningScene_) {
        renderer_->renderScene(*runningScene_);
    }
    totalTime_ += dt;
    ++frames_;
}

void Director::dispatchQueuedInput() {
    // Taking the queue first leaves input queued by a handler for the next frame and keeps the
    // list being walked fixed.
    std::vector<QueuedInput> batch;
    batch.swap(input_);
    for (const QueuedInput& input : batch) {
        if (input.isKey) {
            dispatcher_.dispatchKey(input.key, input.pressed);
        } else {
            dispatcher_.dispatchTouch(input.phase, input.id, input.location);
        }
    }
}

void Director::reset() {
    // Hooks, purge handlers, the renderer and the window size survive a reset.
    runWithScene(nullptr);
    dispatcher_.removeAllEventListeners();
    scheduler_.clear();
    input_.clear();
    AutoreleasePool::instance().drain();
    animating_ = true;
    totalTime_ = 0;
    frames_ = 0;
}

}  // namespace nubo
