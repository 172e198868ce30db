/*
 * Places the home screen's side buttons on the main layer, taps them on a staged front door and
 * checks the outcome. The policy entries open a box under the running scene, the customer-service
 * button opens a panel under the main layer, and the rating button shows up only in the recorded
 * host calls. The main layer, button layer and host record are shared singletons.
 */
#include <gtest/gtest.h>

#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/promo/KeFuBtnView.h"
#include "game/promo/KeFuView.h"
#include "game/promo/RateUsView.h"
#include "game/promo/YinSiZhengCeHengPingView.h"
#include "game/promo/YinSiZhengCeKuangView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"
#include "support/FrontDoorStage.h"

namespace nubo {
namespace {

// Searches direct children only and returns the first match or null, so the caller must name the
// exact parent: the scene for the policy box, the main layer for the service panel.
template <class View>
View* childOf(Node* parent) {
    for (Node* child : parent->getChildren()) {
        if (auto* view = dynamic_cast<View*>(child)) {
            return view;
        }
    }
    return nullptr;
}

Node* variants(YinSiZhengCeEntryView* entry) {
    return entry->getUINode()->getChildByName(YinSiZhengCeEntryView::kButtonsName);
}

// Empty fixture that lets one test body run for both policy entry classes.
template <class Entry>
class PolicyEntry : public ::testing::Test {};

using Entries = ::testing::Types<YinSiZhengCeShuPingView, YinSiZhengCeHengPingView>;
TYPED_TEST_SUITE(PolicyEntry, Entries);

TYPED_TEST(PolicyEntry, ShowsOnlyTheVariantTaggedOneAndOpensThePolicyBox) {
    test::FrontDoorStage stage;
    auto* entry = TypeParam::create();
    NuboMainLayer::getInstance()->addChild(entry);
    Node* shown = nullptr;
    for (Node* variant : variants(entry)->getChildren()) {
        EXPECT_EQ(variant->isVisible(), variant->getTag() == YinSiZhengCeEntryView::kShownTag);
        // Keeps the visible variant for the taps below; it stays null if none is visible, which
        // the assertion after the loop catches.
        shown = variant->isVisible() ? variant : shown;
    }
    ASSERT_NE(shown, nullptr);
    Scene* scene = Director::getInstance().getRunningScene();

    stage.press(test::FrontDoorStage::centreOf(shown));
    stage.release(test::FrontDoorStage::emptySpot());
    EXPECT_EQ(childOf<YinSiZhengCeKuangView>(scene), nullptr) << "the finger left the button";

    stage.tapNode(shown);
    EXPECT_NE(childOf<YinSiZhengCeKuangView>(scene), nullptr);
    // Searches within the file name, so a folder or an extension around the sound's name does not
    // matter.
    EXPECT_NE(stage.audio().calls().back().file.find(YinSiZhengCeEntryView::kOpenSound),
              std::string::npos);
}

TEST(RateUsButton, CallsTheHostOnEveryTapAndStoresNothing) {
    test::FrontDoorStage stage;
    auto* rate = RateUsView::create();
    NuboMainLayer::getInstance()->addChild(rate);
    Node* button = rate->getUINode()->getChildByName(RateUsView::kButtonName);
    stage.tapNode(button);
    stage.tapNode(button);
    // Two taps must give two calls, so the first must not disable the button. Calls recorded
    // during set-up would count as well.
    int calls = 0;
    for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
        calls += call.name == "onCommon" ? 1 : 0;
    }
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(SettingsStore::getInstance().hasKey("has_pingfen"));
    // The view stays in the running scene after the taps.
    EXPECT_TRUE(rate->isRunning());
}

TEST(CustomerService, EachTapOpensAPanelThatCloseRemovesAtOnce) {
    test::FrontDoorStage stage;
    // As on the home screen, where the button bar's corner button does not cover this one.
    NuboButtonLayer::getInstance()->setVisible(false);
    auto* keFu = KeFuBtnView::create();
    NuboMainLayer* main = NuboMainLayer::getInstance();
    main->addChild(keFu);
    Node* button = keFu->getUINode()->getChildByName(KeFuBtnView::kButtonName);
    EXPECT_FLOAT_EQ(button->getScale(), KeFuBtnView::kButtonScale);
    stage.tapNode(button);
    KeFuView* panel = childOf<KeFuView>(main);
    ASSERT_NE(panel, nullptr);

    // The panel takes every touch: the button under the dim backdrop opens nothing more.
    stage.tapNode(button);
    stage.tap(test::FrontDoorStage::emptySpot());
    // The same pointer shows that neither tap closed or replaced the panel.
    EXPECT_EQ(childOf<KeFuView>(main), panel);

    stage.tapNode(panel->getUINode()->getChildByName(KeFuView::kCloseName));
    // childOf returns the first match, so a second panel could pass the check above but would be
    // found here once the first is gone.
    EXPECT_EQ(childOf<KeFuView>(main), nullptr);
    // With the panel removed, the button gets touches again and can open a new one.
    stage.tapNode(button);
    EXPECT_NE(childOf<KeFuView>(main), nullptr);
}

}  // namespace
}  // namespace nubo
