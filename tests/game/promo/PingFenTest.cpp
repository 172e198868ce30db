/*
 * Checks when the rating prompt comes up over the step map and what its buttons lead to. Each test
 * builds a stage, plays map showings on it in stage time, and looks for the prompt among the
 * children of the UI layer. The outcome is read from three shared objects: the count in
 * PingFenManager, the recorded host calls and the stored settings key.
 */
#include <gtest/gtest.h>

#include "engine/host/HostCalls.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboUiLayer.h"
#include "game/promo/PingFenManager.h"
#include "game/promo/PingFenView.h"
#include "game/steps/MapView.h"
#include "support/FrontDoorStage.h"

namespace nubo {
namespace {

PingFenView* prompt() {
    for (Node* child : NuboUiLayer::getInstance()->getChildren()) {
        if (auto* view = dynamic_cast<PingFenView*>(child)) {
            return view;
        }
    }
    return nullptr;
}

// Needs an open prompt, since the result of prompt() is used without a null check; the tests
// assert it first.
Node* promptButton(const char* name) {
    return prompt()->getUINode()->getChildByName(PingFenView::kBgName)->getChildByName(name);
}

// The step map shown once, as the scene switch builds it, and left on screen long enough for the
// rating attempt.
void showMap(test::FrontDoorStage& stage) {
    // The map shown before is taken away first, so each call is a fresh showing with its own delay
    // to wait out.
    NuboMainLayer* main = NuboMainLayer::getInstance();
    main->removeAllChildren();
    main->addUINode(MapView::create());
    stage.advance(MapView::kRatingDelay + 0.1f);
}

void answerPrompt(test::FrontDoorStage& stage, const char* button) {
    stage.tapNode(promptButton(button));
    // The prompt closes with an animation, so it is still a child of the layer right after the
    // tap.
    stage.advance(0.6f);
    ASSERT_EQ(prompt(), nullptr) << "every button closes the prompt";
}

TEST(RatingPrompt, ComesOnTheThirdShowingThenWaitsOutItsLock) {
    test::FrontDoorStage stage;
    showMap(stage);
    showMap(stage);
    EXPECT_EQ(prompt(), nullptr);
    showMap(stage);
    ASSERT_NE(prompt(), nullptr);
    answerPrompt(stage, PingFenView::kCancelName);

    // Two more showings are counted while the 120 s lock holds; the first one after it asks.
    showMap(stage);
    showMap(stage);
    showMap(stage);
    EXPECT_EQ(prompt(), nullptr);
    // Six maps have been shown by now and the count is 3, so it is not a plain total of showings.
    EXPECT_EQ(PingFenManager::getInstance()->getCount(), 3);
    stage.advance(PingFenManager::kLockSeconds);
    showMap(stage);
    ASSERT_NE(prompt(), nullptr);
    answerPrompt(stage, PingFenView::kCloseName);
    // Cancel and close leave neither a host call nor the stored key, which is why the prompt may
    // come again after a lock.
    EXPECT_FALSE(HostCalls::getInstance().wasCalled("onCommon"));
    EXPECT_FALSE(SettingsStore::getInstance().hasKey(NuboLocalManager::kHasPingFenKey));
}

TEST(RatingPrompt, AcceptedOnTouchDownAndNeverAskedAgain) {
    test::FrontDoorStage stage;
    for (int showing = 0; showing < 3; ++showing) {
        showMap(stage);
    }
    ASSERT_NE(prompt(), nullptr);
    Node* accept = promptButton(PingFenView::kAcceptName);
    stage.press(test::FrontDoorStage::centreOf(accept));
    // The finger goes down on the button and up on an empty spot, so an answer that waited for a
    // release over the button would miss this touch.
    stage.release(test::FrontDoorStage::emptySpot());
    stage.step();
    stage.tap(test::FrontDoorStage::centreOf(accept));
    int rated = 0;
    for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
        rated += call.name == "onCommon" ? 1 : 0;
    }
    EXPECT_EQ(rated, 1) << "a second tap while the prompt shrinks away answers nothing";
    EXPECT_TRUE(SettingsStore::getInstance().getBoolForKey(NuboLocalManager::kHasPingFenKey));
    stage.advance(0.6f);
    EXPECT_EQ(prompt(), nullptr);

    // Neither later in this run nor in a later run, which starts counting afresh.
    for (int round = 0; round < 2; ++round) {
        stage.advance(PingFenManager::kLockSeconds);
        for (int showing = 0; showing < 3; ++showing) {
            showMap(stage);
        }
        EXPECT_EQ(prompt(), nullptr);
        // The manager is reset but the settings are left alone, so in the second round it is the
        // stored key that must keep the prompt away.
        PingFenManager::getInstance()->reset();
    }
}

TEST(RatingPrompt, AMapLeftBeforeItsAttemptDoesNotCount) {
    test::FrontDoorStage stage;
    NuboMainLayer::getInstance()->addUINode(MapView::create());
    Node* step = stage.find("step#1");
    ASSERT_NE(step, nullptr);
    // The step is tapped before any time has passed. The wait that follows is long enough for an
    // attempt still pending to show up in the count.
    stage.tapNode(step);
    stage.advance(MapView::kRatingDelay + 0.1f);
    EXPECT_EQ(PingFenManager::getInstance()->getCount(), 0);
}

}  // namespace
}  // namespace nubo
