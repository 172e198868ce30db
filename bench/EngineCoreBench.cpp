/*
 * Times two per-frame costs of the engine, running actions and dispatching touches. Each benchmark
 * resets the shared director, fills a new running scene, drains the autorelease pool, measures,
 * and resets the director again so that its nodes do not carry over into the next one.
 */
#include <benchmark/benchmark.h>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace nubo {
namespace {

Scene* freshScene() {
    Director& director = Director::getInstance();
    director.reset();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    return scene;
}

// One frame of 2,000 nodes, each running a repeat-forever sequence of three actions.
void BM_FrameWithRepeatingSequences(benchmark::State& state) {
    Scene* scene = freshScene();
    for (int i = 0; i < 2000; ++i) {
        Node* node = create<Node>();
        scene->addChild(node);
        // One round lasts 0.5 + 0.3 + 0.2 = 1 second, or 60 of the frames below, so a long run
        // passes through all three actions and the restart.
        node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {10, 0}),
                                                               RotateBy::create(0.3f, 45),
                                                               ScaleTo::create(0.2f, 1.5f))));
    }
    // Releases what the setup left in the pool now, so that this work does not fall into a timed
    // frame.
    AutoreleasePool::instance().drain();
    Director& director = Director::getInstance();
    for (auto _ : state) {
        director.mainLoop(1.0f / 60.0f);
    }
    // Read before the reset, while the measured nodes are still scheduled.
    state.counters["ticking_nodes"] = static_cast<double>(director.getScheduler().size());
    director.reset();
}
BENCHMARK(BM_FrameWithRepeatingSequences)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A touch (began and ended) through 200 node-bound listeners that do not claim it.
void BM_TouchThrough200Listeners(benchmark::State& state) {
    Scene* scene = freshScene();
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    for (int i = 0; i < 200; ++i) {
        Node* node = create<Node>();
        // Z orders cycle through 0 to 6, so the drawing order that ranks the listeners differs
        // from the order in which they were added.
        scene->addChild(node, i % 7);
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so it goes on to the next listener.
        listener->onTouchBegan = [](Touch*, Event*) { return false; };
        dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
    }
    AutoreleasePool::instance().drain();
    for (auto _ : state) {
        // Both phases use touch id 0, so each iteration ends the touch it began and the next
        // starts afresh.
        dispatcher.dispatchTouch(TouchPhase::Began, 0, {100, 100});
        dispatcher.dispatchTouch(TouchPhase::Ended, 0, {100, 100});
    }
    Director::getInstance().reset();
}
BENCHMARK(BM_TouchThrough200Listeners)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace nubo
