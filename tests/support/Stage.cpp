/*
 * Drives the director by hand for tests. Time passes only through step(), while touches and keys
 * go straight to the event dispatcher between frames. The director is shared by the whole process,
 * so it is reset when a stage begins and again when it ends.
 */
#include "support/Stage.h"

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"

namespace nubo::test {

Stage::Stage(Size window) {
    Director& director = Director::getInstance();
    director.reset();
    director.setWinSize(window);
    scene_ = Scene::create();
    director.runWithScene(scene_.get());
    // The scene survives the drain because scene_ holds a reference to it.
    AutoreleasePool::instance().drain();
}

Stage::~Stage() {
    // The director lets go first, then the stage, and the drain releases what was still waiting in
    // the pool, so that it does not linger into the next test.
    Director::getInstance().reset();
    scene_ = nullptr;
    AutoreleasePool::instance().drain();
}

void Stage::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance().mainLoop(kFrame);
    }
}

void Stage::advance(float seconds) {
    // The small subtraction absorbs float error: a quotient just above 30 still gives 30 frames,
    // while 0.51 s is 30.6 and gives 31. Zero seconds gives none.
    step(static_cast<int>(std::ceil(seconds / kFrame - 1e-4f)));
}

void Stage::press(Vec2 point, int id) {
    Director::getInstance().getEventDispatcher().dispatchTouch(TouchPhase::Began, id, point);
}

void Stage::move(Vec2 point, int id) {
    Director::getInstance().getEventDispatcher().dispatchTouch(TouchPhase::Moved, id, point);
}

void Stage::release(Vec2 point, int id) {
    Director::getInstance().getEventDispatcher().dispatchTouch(TouchPhase::Ended, id, point);
}

void Stage::cancel(Vec2 point, int id) {
    Director::getInstance().getEventDispatcher().dispatchTouch(TouchPhase::Cancelled, id, point);
}

void Stage::tap(Vec2 point, int id) {
    press(point, id);
    release(point, id);
}

void Stage::drag(Vec2 from, Vec2 to, int steps, int id) {
    press(from, id);
    for (int i = 1; i <= steps; ++i) {
        // The last fraction is exactly 1, so the final move reaches the end point before the
        // release.
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
    }
    release(to, id);
}

void Stage::backKey() {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.dispatchKey(KeyCode::Back, true);
    dispatcher.dispatchKey(KeyCode::Back, false);
}

void Stage::adoptRunningScene() {
    scene_ = Director::getInstance().getRunningScene();
}

Node* Stage::find(std::string_view path) const {
    return NodePath::find(scene_.get(), path);
}

}  // namespace nubo::test
