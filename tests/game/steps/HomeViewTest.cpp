/*
 * Checks the home screen by letting time pass and tapping, then reading the nodes. Each test
 * builds a front door stage, puts a fresh home view in the main layer and advances the clock to
 * the moments at which the animations should have reached a known state. The start button is
 * followed from its pop-in to the scene change, and the notch cases compare the side buttons under
 * two safe areas.
 */
#include <gtest/gtest.h>

#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/KeFuBtnView.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/RateUsView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"
#include "game/steps/HomeView.h"
#include "support/FrontDoorStage.h"

namespace nubo {
namespace {

// The view's clock starts here, so the times in the tests count from this call.
HomeView* showHome() {
    HomeView* home = HomeView::create();
    NuboMainLayer::getInstance()->addUINode(home);
    return home;
}

Node* uiChild(HomeView* home, const char* name) {
    return home->getUINode()->getChildByName(name);
}

int clickSounds(test::FrontDoorStage& stage) {
    int count = 0;
    for (const auto& call : stage.audio().calls()) {
        // Matches part of the file name, so a folder in front of the sound does not matter.
        count += call.file.find(HomeView::kClickSound) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(HomeScreen, TitleDropsInWithASquashThenWigglesNowAndThen) {
    test::FrontDoorStage stage;
    HomeView* home = showHome();
    Node* title = uiChild(home, HomeView::kTitleName);
    // The title is created kTitleDrop above its resting place, so the resting height can be worked
    // out before it falls.
    float restY = title->getPositionY() - HomeView::kTitleDrop;
    EXPECT_FLOAT_EQ(title->getScale(), HomeView::kTitleScale);
    stage.advance(0.6f);
    EXPECT_NEAR(title->getPositionY(), restY, 0.5f);
    EXPECT_GT(title->getScaleX(), title->getScaleY()) << "squashed on landing";
    stage.advance(0.3f);
    EXPECT_FLOAT_EQ(title->getScaleX(), HomeView::kTitleScale);
    EXPECT_FLOAT_EQ(title->getScaleY(), HomeView::kTitleScale);
    EXPECT_FLOAT_EQ(title->getRotation(), 0);
    // Brings the total since the view was shown to 5.1 s, after the 0.6 s and 0.3 s above, just
    // inside the first wiggle.
    stage.advance(5.1f - 0.9f);
    EXPECT_LT(title->getRotation(), -10) << "the wiggle every five seconds";
    stage.advance(0.4f);
    EXPECT_NEAR(title->getRotation(), 0, 0.01f);
}

TEST(HomeScreen, TheTwoCharactersBlinkOutOfStep) {
    test::FrontDoorStage stage;
    HomeView* home = showHome();
    Node* characters = uiChild(home, HomeView::kCharactersName);
    Node* left = characters->getChildByName(HomeView::kLeftEyelidName);
    Node* right = characters->getChildByName(HomeView::kRightEyelidName);
    EXPECT_FALSE(left->isVisible() || right->isVisible());
    // The right eyelid is shut at 1.85 s, the left one at 2.05 s, and both are open again at 2.15
    // s.
    stage.advance(1.85f);
    EXPECT_TRUE(right->isVisible());
    EXPECT_FALSE(left->isVisible());
    stage.advance(0.2f);
    EXPECT_TRUE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    stage.advance(0.1f);
    EXPECT_FALSE(left->isVisible() || right->isVisible());
}

TEST(HomeScreen, StartPopsInBeforeItStartsToPulse) {
    test::FrontDoorStage stage;
    HomeView* home = showHome();
    Node* start = uiChild(home, HomeView::kStartName);
    stage.advance(0.7f);
    EXPECT_FLOAT_EQ(start->getScale(), 0);
    stage.advance(0.6f);
    EXPECT_NEAR(start->getScale(), 1, 0.02f);
    float largest = 0;
    // The scale swings, so the largest value over 60 frames is kept; a single reading could fall
    // between two peaks.
    for (int frame = 0; frame < 60; ++frame) {
        stage.step();
        largest = std::max(largest, start->getScale());
    }
    EXPECT_GT(largest, 1.08f) << "the pulse runs once the pop-in is over";
}

TEST(HomeScreen, StartTakesOneTapAndGoesToTheMapAfterAFifthOfASecond) {
    test::FrontDoorStage stage;
    HomeView* home = showHome();
    // Until the pop-in is over the button may still have scale 0 and offer nothing to hit.
    stage.advance(1.5f);
    Node* start = uiChild(home, HomeView::kStartName);
    stage.tapNode(start);
    EXPECT_TRUE(home->getIsStart());
    stage.advance(0.1f);
    stage.tapNode(start);
    EXPECT_EQ(clickSounds(stage), 1) << "a second tap within 0.2 s does nothing";
    EXPECT_NE(NuboScreenManager::getInstance().CurrentScene, CS_MAP);
    // With the 0.1 s before the second tap this passes the 0.2 s delay, counted from the first
    // tap.
    stage.advance(0.15f);
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_MAP);
}

TEST(HomeScreen, ATouchBegunOnStartStartsWhereverItEnds) {
    test::FrontDoorStage stage;
    HomeView* home = showHome();
    stage.advance(1.5f);
    stage.press(test::FrontDoorStage::centreOf(uiChild(home, HomeView::kStartName)));
    // The finger goes up far from where it went down, and the start still counts.
    stage.release({20, 1200});
    EXPECT_TRUE(home->getIsStart());
}

TEST(HomeScreen, TheHostButtonIsAuthoredInButNeverTakesATap) {
    test::FrontDoorStage stage;
    HomeView* home = showHome();
    Node* common = uiChild(home, HomeView::kCommonName);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->getOpacity(), 0);
    stage.tapNode(common);
    EXPECT_FALSE(HostCalls::getInstance().wasCalled("onCommon"));
}

// Finds the side button by its type among the direct children of the view, or returns null when
// there is none.
template <class View>
View* sideButton(HomeView* home) {
    for (Node* child : home->getChildren()) {
        if (auto* view = dynamic_cast<View*>(child)) {
            return view;
        }
    }
    return nullptr;
}

class HomeNotch : public ::testing::TestWithParam<float> {};

TEST_P(HomeNotch, OnlyTheCustomerServiceButtonMovesDownUnderTheNotch) {
    test::FrontDoorStage stage;
    float inset = GetParam();
    // Set before the view is built, so that its layout already sees the inset. An inset of 64
    // leaves a safe height of 1216 out of 1280.
    Director::getInstance().setSafeAreaRect(Rect(0, 0, 720, 1280 - inset));
    HomeView* home = showHome();
    EXPECT_FLOAT_EQ(sideButton<MoreGamesView>(home)->getPositionY(), HomeView::kSideButtonY);
    // Moves down by the whole inset, 0 or 64 points, while the other three keep their height in
    // both cases.
    EXPECT_FLOAT_EQ(sideButton<KeFuBtnView>(home)->getPositionY(), -inset);
    EXPECT_FLOAT_EQ(sideButton<YinSiZhengCeShuPingView>(home)->getPositionY(),
                    HomeView::kSideButtonY);
    EXPECT_FLOAT_EQ(sideButton<RateUsView>(home)->getPositionY(), HomeView::kSideButtonY);
}

INSTANTIATE_TEST_SUITE_P(HomeScreen, HomeNotch, ::testing::Values(0.0f, 64.0f));

}  // namespace
}  // namespace nubo
