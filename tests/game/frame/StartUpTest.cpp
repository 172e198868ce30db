/*
 * Launches the game on a test stage and checks what the start-up leaves behind: the scene's
 * layers, the search paths, the first host calls and the first scene. Most tests build the stage
 * with false, which leaves the launch to them, so that settings can be prepared beforehand. The
 * rest check the frame loop across background and foreground, and two habits of the effect layer:
 * blocking touches during a drag and scattering stars.
 */
#include <gtest/gtest.h>

#include "engine/host/HostCalls.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/LogoView.h"
#include "game/frame/NuboApp.h"
#include "game/frame/NuboBgLayer.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboUiLayer.h"
#include "game/host/NuboSDKManager.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

// Names are kept in call order, so positions in the list tell which request came first.
std::vector<std::string> hostCallNames() {
    std::vector<std::string> names;
    for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
        names.push_back(call.name);
    }
    return names;
}

// Launches the game the way the platform does, on the stage's fresh settings store.
void launch(test::GameStage& stage) {
    stage.launchApp();
}

TEST(StartUp, LayersInOrderThenTheHiddenBannerSprites) {
    test::GameStage stage(false);
    launch(stage);
    Node* scene = Director::getInstance().getRunningScene();
    const std::vector<Node*>& children = scene->getChildren();
    // Five layers, back to front, followed by two banner sprites that wait hidden until a banner
    // is shown.
    ASSERT_EQ(children.size(), 7u);
    EXPECT_EQ(children[0], NuboBgLayer::getInstance());
    EXPECT_EQ(children[1], NuboMainLayer::getInstance());
    EXPECT_EQ(children[2], NuboButtonLayer::getInstance());
    EXPECT_EQ(children[3], NuboUiLayer::getInstance());
    EXPECT_EQ(children[4], NuboEffectLayer::getInstance());
    EXPECT_EQ(children[5]->getName(), NuboSDKManager::kBannerBgName);
    EXPECT_EQ(children[6]->getName(), NuboSDKManager::kAdsLabelName);
    EXPECT_FALSE(children[5]->isVisible() || children[6]->isVisible());
    const std::vector<std::string>& paths = FileUtils::getInstance().getSearchPaths();
    // Stops the test before size() - 3 could wrap round, since the size is unsigned. Counting from
    // the end leaves room for other paths in front.
    ASSERT_GE(paths.size(), 3u);
    EXPECT_NE(paths[paths.size() - 3].find("common"), std::string::npos);
    EXPECT_NE(paths.back().find("particle"), std::string::npos);
}

TEST(StartUp, FirstLaunchAsksForConsentBeforeAnySplash) {
    test::GameStage stage(false);
    launch(stage);
    EXPECT_FALSE(HostCalls::getInstance().wasCalled("showSplash"));
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_NONE);
}

TEST(StartUp, LaterLaunchShowsSplashThenLogoWithoutCover) {
    test::GameStage stage(false);
    // The consent must be stored before the launch; with an empty store the game stays at CS_NONE
    // and asks first.
    SettingsStore::getInstance().setBoolForKey(NuboApp::kConsentKey, true);
    launch(stage);
    std::vector<std::string> calls = hostCallNames();
    auto splash = std::find(calls.begin(), calls.end(), "showSplash");
    auto logo = std::find(calls.begin(), calls.end(), "onAllInit");
    ASSERT_NE(splash, calls.end());
    EXPECT_LT(splash, logo) << "the splash is requested before the logo scene is built";
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_LOGO);
    EXPECT_NE(dynamic_cast<LogoView*>(NuboMainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_EQ(NuboEffectLayer::getInstance()->getChildrenCount(), 0u) << "no loading cover";
}

TEST(StartUp, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    test::GameStage stage;
    // This second app object works on the same Director singleton as the stage, so the effect
    // shows there.
    NuboApp app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance().isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance().isAnimating());
}

TEST(StartUp, DropViewInEffectLayerSwallowsNewTouches) {
    test::GameStage stage(false);
    launch(stage);
    int reached = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++reached;
        // Returning false counts the touch without claiming it, so each tap is offered to the
        // listener afresh.
        return false;
    };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, NuboMainLayer::getInstance());
    stage.settleLaunch();
    stage.tap({5, 5});
    EXPECT_EQ(reached, 1);
    Node* dragged = create<Node>();
    // The name is what makes the layer block touches. The count stays at 1 while this node is
    // present and goes to 2 after it is removed.
    NuboEffectLayer::getInstance()->addChild(dragged, 0, NuboEffectLayer::kDropViewName);
    stage.tap({5, 5});
    EXPECT_EQ(reached, 1);
    dragged->removeFromParent();
    stage.tap({5, 5});
    EXPECT_EQ(reached, 2);
}

TEST(StartUp, ScreenStarsFiveEveryTickWhileOn) {
    test::GameStage stage(false);
    launch(stage);
    NuboEffectLayer* effects = NuboEffectLayer::getInstance();
    // With the stars off, 0.3 s adds nothing. It also ends on a 0.1 s boundary, so each following
    // group of six steps holds one tick of five stars.
    stage.advance(0.3f);
    EXPECT_EQ(effects->getChildrenCount(), 0u);
    effects->setIsScreenStar(true);
    stage.step(6);  // the next 0.1 s tick
    EXPECT_EQ(effects->getChildrenCount(), 5u);
    stage.step(6);
    EXPECT_EQ(effects->getChildrenCount(), 10u);
    effects->setIsScreenStar(false);
    // Two seconds without new stars outlast those already made, so the layer ends up empty.
    stage.advance(2.0f);
    EXPECT_EQ(effects->getChildrenCount(), 0u) << "every star removes itself";
}

}  // namespace
}  // namespace nubo
