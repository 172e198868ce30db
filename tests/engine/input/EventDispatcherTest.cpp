/*
 * Checks which listeners hear a touch or key, and in what order. The fixture's helpers register
 * listeners that append a word to one shared log, either tied to a scene node or with a fixed
 * priority; a test then drives the stage and compares the whole log, so a missing, extra or
 * misplaced event fails it. Later tests change nodes and listeners between or during events.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "support/Stage.h"

namespace nubo {
namespace {

// Records the order in which listeners hear a touch, as "name:phase" words.
class EventDispatch : public ::testing::Test {
protected:
    // `claims` is what the began handler returns, and so decides whether the later phases reach
    // this listener; `swallows` matters only together with a claim.
    EventListenerTouchOneByOne* listener(const std::string& name, bool claims, bool swallows) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The capture copies `name`, whose argument is usually a temporary gone before the first
        // touch, while `this` gives access to the shared log.
        l->onTouchBegan = [=, this](Touch*, Event*) {
            log += name + ":b ";
            return claims;
        };
        l->onTouchMoved = [=, this](Touch*, Event*) { log += name + ":m "; };
        l->onTouchEnded = [=, this](Touch*, Event*) { log += name + ":e "; };
        l->onTouchCancelled = [=, this](Touch*, Event*) { log += name + ":c "; };
        return l;
    }
    Node* nodeWith(const std::string& name, int z, bool claims, bool swallows) {
        Node* node = create<Node>();
        stage.scene()->addChild(node, z);
        dispatcher().addEventListenerWithSceneGraphPriority(listener(name, claims, swallows), node);
        return node;
    }
    void fixed(const std::string& name, int priority, bool claims, bool swallows) {
        dispatcher().addEventListenerWithFixedPriority(listener(name, claims, swallows), priority);
    }
    static EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }

    test::Stage stage;
    std::string log;
};

// Registration order is deliberately mixed, so only priority and z can give the result: -11, -2,
// -1, then z 3 before z 0, then 1. Nobody claims, so the release adds no words.
TEST_F(EventDispatch, FixedNegativeThenFrontMostNodeThenFixedPositive) {
    fixed("p1", 1, false, false);
    nodeWith("back", 0, false, false);
    fixed("m2", -2, false, false);
    nodeWith("front", 3, false, false);
    fixed("m11", -11, false, false);
    fixed("m1", -1, false, false);
    stage.tap({1, 1});
    EXPECT_EQ(log, "m11:b m2:b m1:b front:b back:b p1:b ");
}

// "watch" claims without swallowing, so "front" still hears the touch; "front" does both, so
// "back" gets not even the began. The drag has one step, hence one move word for each claimer.
TEST_F(EventDispatch, OnlyClaimersFollowAndSwallowingStopsTheRest) {
    fixed("watch", -3, true, false);
    nodeWith("front", 2, true, true);
    nodeWith("back", 1, true, false);
    stage.drag({1, 1}, {2, 2}, 1);
    EXPECT_EQ(log, "watch:b front:b watch:m front:m watch:e front:e ");
    log.clear();
    // A new touch is offered afresh, and cancelling it gives "c" in place of "e".
    stage.press({1, 1});
    stage.cancel({1, 1});
    EXPECT_EQ(log, "watch:b front:b watch:c front:c ");
}

// The three silent listeners would claim but not swallow, so any that wrongly heard the tap would
// show in the log without blocking "live".
TEST_F(EventDispatch, HiddenPausedAndDetachedNodesHearNothing) {
    Node* hiddenParent = create<Node>();
    hiddenParent->setVisible(false);
    stage.scene()->addChild(hiddenParent);
    Node* underHidden = create<Node>();
    hiddenParent->addChild(underHidden);
    dispatcher().addEventListenerWithSceneGraphPriority(listener("hidden", true, false),
                                                        underHidden);
    nodeWith("paused", 0, true, false)->pause();
    Node* detached = create<Node>();
    // No parent owns this node, so the reference keeps it alive during the test.
    RefPtr<Node> keep(detached);
    dispatcher().addEventListenerWithSceneGraphPriority(listener("detached", true, false),
                                                        detached);
    nodeWith("live", 0, false, false);
    stage.tap({1, 1});
    EXPECT_EQ(log, "live:b ");
}

TEST_F(EventDispatch, ListenersMayChangeDuringDispatch) {
    Node* front = nodeWith("front", 2, false, false);
    Node* back = create<Node>();
    stage.scene()->addChild(back, 1);
    auto* backListener = listener("back", true, false);
    dispatcher().addEventListenerWithSceneGraphPriority(backListener, back);
    // The front handler removes the back node and registers a newcomer.
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        log += "remover:b ";
        back->removeFromParent();
        fixed("late", -1, false, false);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(remover, front);
    // "back" loses its node before its turn comes and stays silent. "late" would sort first by its
    // priority, but having joined during the dispatch it is heard only from the next tap.
    stage.tap({1, 1});
    EXPECT_EQ(log, "front:b remover:b ");
    log.clear();
    stage.tap({1, 1});
    EXPECT_EQ(log, "late:b front:b remover:b ");
}

// The claim lapses with the node's removal: the release gives neither "e" nor "c".
TEST_F(EventDispatch, ClaimerRemovedMidTouchGetsNoMoreEvents) {
    Node* node = nodeWith("n", 0, true, false);
    stage.press({1, 1});
    node->removeFromParent();
    stage.release({1, 1});
    EXPECT_EQ(log, "n:b ");
}

TEST_F(EventDispatch, BackKeyReleaseReachesKeyboardListeners) {
    Node* node = create<Node>();
    stage.scene()->addChild(node);
    auto* keys = EventListenerKeyboard::create();
    int released = 0, pressed = 0;
    keys->onKeyPressed = [&](KeyCode, Event*) { ++pressed; };
    keys->onKeyReleased = [&](KeyCode code, Event*) {
        if (code == KeyCode::Back) {
            ++released;
        }
    };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, node);
    stage.backKey();
    // Pins the numeric value, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    // The pressed handler counts any key, so this also shows that one back key sends a single
    // press.
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace nubo
