/*
 * Checks the points where the frame asks a registered factory for a pop-up or button. A table
 * pairs each hook with its setter, the action that makes the frame ask, and the place where the
 * result is looked up; two parameterised tests run it without and with a factory. The remaining
 * tests cover behaviour of single hooks: one exit dialog at a time, the banner during a
 * screenshot, and the position of the more-games button. Factories are registered before the app
 * is launched, because some hooks are used during the launch itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/NuboBgLayer.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboUiLayer.h"
#include "support/GameStage.h"
#include "support/LogLines.h"

namespace nubo {
namespace {

using test::logLinesWith;

// How the frame reaches one pop-up, and where the pop-up ends up.
struct HookCase {
    const char* label;
    // The hook's name as it appears in the log line for an unregistered view.
    const char* hook;
    void (NuboFrameHooks::*set)(NuboFrameHooks::Factory);
    std::function<void(test::GameStage&)> trigger;
    // A function rather than a node, since the layers and the view exist only after the trigger
    // has run.
    std::function<Node*()> placed;
};

// Calling back() on an empty list is undefined, so an empty parent gives null, which is the normal
// result when no view was registered.
Node* lastChild(Node* parent) {
    return parent->getChildren().empty() ? nullptr : parent->getChildren().back();
}

// Launching is enough for the consent view and the more-games button; the exit dialog also needs
// the back key and the screenshot view a save. The lambdas fetch the singletons when called, so
// building this table at program start touches no game object.
const HookCase kHookCases[] = {
    {"ConsentView", NuboFrameHooks::kConsentViewHook, &NuboFrameHooks::setConsentView,
     [](test::GameStage& stage) { stage.launchApp(); },
     [] { return NuboMainLayer::getInstance()->getUINode(); }},
    {"ExitDialog", NuboFrameHooks::kExitDialogHook, &NuboFrameHooks::setExitDialog,
     [](test::GameStage& stage) {
         stage.launchApp();
         stage.backKey();
     },
     [] {
         return Director::getInstance().getRunningScene()->getChildByName(
             NuboBgLayer::kExitDialogName);
     }},
    {"ScreenshotView", NuboFrameHooks::kScreenshotViewHook, &NuboFrameHooks::setScreenshotView,
     [](test::GameStage& stage) {
         stage.launchApp();
         NuboButtonLayer::getInstance()->onSave(nullptr);
     },
     [] { return lastChild(NuboUiLayer::getInstance()); }},
    {"MoreGamesButton", NuboFrameHooks::kMoreGamesButtonHook, &NuboFrameHooks::setMoreGamesButton,
     [](test::GameStage& stage) { stage.launchApp(); },
     [] {
         Node* bar = NuboButtonLayer::getInstance();
         return bar->getChildByName("registered");
     }},
};

class FrameHook : public testing::TestWithParam<HookCase> {};

// Asking for a view nobody registered must be harmless and be logged once, not once per frame or
// per attempt.
TEST_P(FrameHook, UnregisteredLogsOneLineAndShowsNothing) {
    const HookCase& c = GetParam();
    test::GameStage stage(false);
    c.trigger(stage);
    EXPECT_EQ(logLinesWith("no " + std::string(c.hook) + " registered"), 1);
    Node* placed = c.placed();
    // The place may be empty or hold a view of the frame's own, so only a node with the test's
    // name counts as wrong.
    EXPECT_TRUE(!placed || placed->getName() != "registered");
}

// Success is a node in the expected place and no log line. The node's name is not compared because
// the frame may rename it: the exit dialog is found under kExitDialogName.
TEST_P(FrameHook, RegisteredViewIsPlacedByTheFrame) {
    const HookCase& c = GetParam();
    test::GameStage stage(false);
    (NuboFrameHooks::getInstance().*c.set)([] {
        Node* view = create<Node>();
        view->setName("registered");
        return view;
    });
    c.trigger(stage);
    Node* placed = c.placed();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(logLinesWith("no " + std::string(c.hook) + " registered"), 0);
}

INSTANTIATE_TEST_SUITE_P(Frame, FrameHook, testing::ValuesIn(kHookCases),
                         [](const testing::TestParamInfo<HookCase>& info) {
                             return std::string(info.param.label);
                         });

// The factory counts its calls, so three key presses with a count of 1 show that the later presses
// find the open dialog and build nothing. The lambda refers to a local variable and must not be
// called after the test ends.
TEST(FrameHooks, BackKeyOpensOneExitDialog) {
    test::GameStage stage(false);
    int built = 0;
    NuboFrameHooks::getInstance().setExitDialog([&] {
        ++built;
        return create<Node>();
    });
    stage.launchApp();
    for (int i = 0; i < 3; ++i) {
        stage.backKey();
    }
    EXPECT_EQ(built, 1);
    EXPECT_NE(stage.scene()->getChildByName(NuboBgLayer::kExitDialogName), nullptr);
}

TEST(FrameHooks, ScreenshotViewHidesTheBannerWhileOpen) {
    test::GameStage stage(false);
    NuboFrameHooks::getInstance().setScreenshotView([] { return create<Node>(); });
    stage.launchApp();
    NuboData::getInstance().setBannerVisible(true);
    // Cleared after the banner is shown, so a recorded hideBanner can only come from the save that
    // follows.
    HostCalls::getInstance().clearCalls();
    NuboButtonLayer::getInstance()->onSave(nullptr);
    EXPECT_EQ(NuboUiLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("hideBanner"));
}

// The more-games button folds with the column, one step below the map button, and takes the
// map button's place where that is hidden.
TEST(FrameHooks, MoreGamesButtonFoldsBelowTheMapButton) {
    test::GameStage stage(false);
    // Filled in by the factory during the launch; it stays null if the frame never asks.
    Node* button = nullptr;
    NuboFrameHooks::getInstance().setMoreGamesButton([&] {
        button = create<Node>();
        return button;
    });
    stage.launchApp();
    stage.settleLaunch();
    NuboButtonLayer* bar = NuboButtonLayer::getInstance();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->getParent(), bar) << "on the bar, not in its menu";
    Vec2 origin = bar->getMenuOrigin();
    float g = bar->getStep();
    // The button is a child of the bar and not of the menu, so the menu origin has to be added to
    // the expected position. Steps count downwards from there.
    auto expectAt = [&](float steps, const char* when) {
        EXPECT_NEAR(button->getPositionX(), origin.x, 0.01f) << when;
        EXPECT_NEAR(button->getPositionY(), origin.y - steps * g, 0.01f) << when;
    };
    // The map button rests at 2 steps folded in and 5 folded out, which puts this one at 3 and 6.
    // On the map scene, where the map button is hidden, it moves up to 2 and 5.
    expectAt(3, "folded in");
    bar->onSetOn(nullptr);
    stage.advance(0.5f);
    expectAt(6, "folded out");

    // The bar is folded out at this point; the scene change folds it in as well as moving the
    // button up a place.
    NuboScreenManager::getInstance().changeScene(CS_MAP, false);
    stage.advance(0.5f);
    expectAt(2, "folded in on the map");
    bar->onSetOn(nullptr);
    stage.advance(0.5f);
    expectAt(5, "folded out on the map");
}

}  // namespace
}  // namespace nubo
