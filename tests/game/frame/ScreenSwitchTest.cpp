/*
 * Follows a scene switch through time, with and without the loading cover, and checks the scale
 * helpers against the 720 by 1280 window. With the cover, the current scene changes at once, the
 * old views go at 0.3 s, the new view is built at 0.9 s, and the cover breaks up from 1.1 s to 2.6
 * s. Without it the view is built inside the call. The showBanner host call serves as the sign
 * that a scene was built.
 */
#include <gtest/gtest.h>

#include "engine/host/HostCalls.h"
#include "engine/scene/TileGrid.h"
#include "game/frame/LoadingView.h"
#include "game/frame/LogoView.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboUiLayer.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

// Each comparison adds 0 or 1, giving a count where wasCalled would not tell one request from two.
int hostCallCount(const std::string& name) {
    int n = 0;
    for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
        n += call.name == name;
    }
    return n;
}

// The cast gives null both when no child has this tag and when the first match is some other node,
// so null means no cover was found.
LoadingView* cover() {
    return dynamic_cast<LoadingView*>(
        NuboEffectLayer::getInstance()->getChildByTag(Node::kInvalidTag));
}

// A step is a sixtieth of a second: 18 steps make 0.3 s, 54 make 0.9 s, 66 make 1.1 s and 156 make
// 2.6 s. Each check stands one step before or right on a boundary.
TEST(ScreenSwitch, LoadingTimelineFrameByFrame) {
    test::GameStage stage;
    NuboScreenManager& screens = NuboScreenManager::getInstance();
    Node* oldView = create<Node>();
    NuboMainLayer::getInstance()->addUINode(oldView);
    Node* popup = create<Node>();
    NuboUiLayer::getInstance()->addChild(popup);

    screens.changeScene(CS_SHOW, true);
    EXPECT_EQ(screens.CurrentScene, CS_SHOW);
    ASSERT_NE(cover(), nullptr);
    EXPECT_EQ(cover()->getLocalZOrder(), NuboScreenManager::kLoadingViewZOrder);

    stage.step(17);
    EXPECT_EQ(NuboMainLayer::getInstance()->getChildrenCount(), 1u) << "0.3 s not yet over";
    stage.step();  // 0.3 s
    EXPECT_EQ(NuboMainLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(NuboUiLayer::getInstance()->getChildrenCount(), 0u);

    stage.step(35);
    EXPECT_EQ(hostCallCount("showBanner"), 0) << "the view is built at 0.9 s";
    stage.step();  // 0.9 s
    EXPECT_EQ(hostCallCount("showBanner"), 1);

    stage.step(12);  // 1.1 s: the cover starts to break up
    ASSERT_NE(cover(), nullptr);
    EXPECT_NE(cover()->getGrid(), nullptr);
    stage.step(89);
    EXPECT_NE(cover(), nullptr) << "still breaking up just before 2.6 s";
    stage.step();  // 2.6 s
    EXPECT_EQ(cover(), nullptr);
}

TEST(ScreenSwitch, SecondSwitchCancelsTheFirstSequence) {
    test::GameStage stage;
    NuboScreenManager& screens = NuboScreenManager::getInstance();
    screens.changeScene(CS_SHOW, true);
    // Ten steps fall inside the first 0.3 s, so the first sequence has built nothing when it is
    // cancelled.
    stage.step(10);
    screens.changeScene(CS_DRESSUP, false);
    EXPECT_EQ(hostCallCount("showBanner"), 1) << "built at once without the cover";
    EXPECT_EQ(cover(), nullptr) << "the first switch's cover is gone";
    stage.advance(3);
    EXPECT_EQ(hostCallCount("showBanner"), 1) << "the cancelled sequence built nothing";
    EXPECT_EQ(screens.CurrentScene, CS_DRESSUP);
}

TEST(ScreenSwitch, LogoRequestsNoBannerAndMovesOnToHome) {
    test::GameStage stage;
    NuboScreenManager& screens = NuboScreenManager::getInstance();
    screens.changeScene(CS_LOGO, false);
    EXPECT_NE(dynamic_cast<LogoView*>(NuboMainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_EQ(hostCallCount("onAllInit"), 1);
    stage.advance(0.5f);
    EXPECT_EQ(screens.CurrentScene, CS_HOME);
    EXPECT_EQ(hostCallCount("showBanner"), 0);
    // The switch to home has begun by 0.5 s, and even under the cover its view is built 0.9 s
    // later, within the 1.5 s passed by now.
    stage.advance(1.0f);
    EXPECT_EQ(hostCallCount("showBanner"), 0) << "the home build asks, and is turned down";
    EXPECT_TRUE(NuboData::getInstance().getFirstHome());
    EXPECT_TRUE(NuboEffectLayer::getInstance()->getIsScreenStar());
}

TEST(ScreenScale, OperationsOnTheWindow) {
    test::GameStage stage;
    NuboScreenManager& s = NuboScreenManager::getInstance();
    EXPECT_FLOAT_EQ(s.getScreenSmallScale680_1024(), 720.0f / 680.0f);
    EXPECT_FLOAT_EQ(s.getScreenBigScale680_1024(), 1280.0f / 1024.0f);
    EXPECT_FLOAT_EQ(s.getScreenFullScaleX680_1024(), 720.0f / 680.0f);
    EXPECT_FLOAT_EQ(s.getScreenFullScaleY(640), 2.0f);

    Node* parent = create<Node>();
    parent->setScale(2, 3);
    Node* child = create<Node>();
    child->setScale(0.5f, 2);
    parent->addChild(child);
    stage.scene()->addChild(parent);
    // Scales multiply up through the parents: 0.5 * 2 = 1 across and 2 * 3 = 6 upwards.
    EXPECT_FLOAT_EQ(s.getScreenNodeScaleX(child), 1);
    EXPECT_FLOAT_EQ(s.getScreenNodeScaleY(child), 6);
    child->setVisible(false);
    EXPECT_TRUE(s.getScreenNodeVisible(child)) << "its own visibility is not looked at";
    child->setVisible(true);
    parent->setVisible(false);
    EXPECT_FALSE(s.getScreenNodeVisible(child));
}

}  // namespace
}  // namespace nubo
