/*
 * Checks when the banner strip shows and how far it lifts the main layer. A banner needs two
 * things, in either order: a scene that asks for one and the host's report that it has loaded. The
 * tests play the host by calling the native entry points, and change scenes without the cover so
 * that the rules run inside the call. The last tests cover the parsing of the height and the other
 * advertisement exchanges.
 */
#include <gtest/gtest.h>

#include "engine/host/HostCalls.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NativeEntryPoints.h"
#include "game/host/NuboSDKManager.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

class Banner : public ::testing::Test {
protected:
    // The answer is read from the member at each call, so a test can change the height after the
    // method is registered.
    void SetUp() override {
        HostCalls::getInstance().registerMethod(NuboSDKManager::kBridgeClass, "getBannerHeight",
                                                NuboSDKManager::kStringResultSignature,
                                                [this](const auto&) { return height; });
    }
    bool stripShown() const { return stage.find(NuboSDKManager::kBannerBgName)->isVisible(); }
    float lift() const { return NuboMainLayer::getInstance()->getPositionY(); }
    void build(CURRENTSCENE scene) { NuboScreenManager::getInstance().changeScene(scene, false); }

    test::GameStage stage;
    std::string height = "50";
    NuboData& data = NuboData::getInstance();
};

TEST_F(Banner, NoBannerOnHomeOrMap) {
    build(CS_HOME);
    build(CS_MAP);
    EXPECT_FALSE(data.getBannerVisible());
    EXPECT_FALSE(HostCalls::getInstance().wasCalled("showBanner"));
}

TEST_F(Banner, LoadedLaterLiftsTheMainLayerWhenItArrives) {
    build(CS_MASK);
    EXPECT_TRUE(data.getBannerVisible());
    EXPECT_FALSE(stripShown());
    native::ADBannerManager_onBannerSuccess();
    EXPECT_TRUE(stripShown());
    // The lift is the host's height plus 15, here 50 + 15. Leaving for a scene without a banner
    // brings the layer back to 0.
    EXPECT_EQ(lift(), 65);
    build(CS_MAP);
    EXPECT_FALSE(stripShown());
    EXPECT_EQ(lift(), 0);
}

TEST_F(Banner, LoadedWhileHiddenShowsAtOnceOnTheNextRequest) {
    native::ADBannerManager_onBannerSuccess();
    EXPECT_TRUE(data.getBannerSuccess());
    EXPECT_FALSE(stripShown());
    // An empty answer counts as height 0, leaving a lift of 15.
    height = "";
    build(CS_SCENE);
    EXPECT_TRUE(stripShown());
    EXPECT_EQ(lift(), 15);
}

TEST_F(Banner, ClosedBannerStaysAwayForSixtySeconds) {
    build(CS_MASK);
    native::ADBannerManager_onBannerSuccess();
    native::ADBannerManager_onBannerClose();
    EXPECT_FALSE(stripShown());
    EXPECT_EQ(lift(), 0);
    EXPECT_TRUE(data.getBannerClose());
    // Halfway through the wait a scene that normally asks for a banner is refused. At 60 s the
    // wait is over, and the next build clears the closed flag.
    stage.advance(30);
    build(CS_SHOW);
    EXPECT_FALSE(data.getBannerVisible()) << "within 60 s no banner";
    stage.advance(30);
    EXPECT_TRUE(data.getBannerCloseTime());
    build(CS_DRESSUP);
    EXPECT_FALSE(data.getBannerClose());
    EXPECT_TRUE(data.getBannerVisible());
}

TEST_F(Banner, HeightParsesLikeTheHostWrites) {
    // The stage's window is 1280 points high: no banner is taller, and none lowers the scene.
    const std::vector<std::pair<std::string, int>> cases = {
        {"50", 65},           {"", 15},
        {"  42px", 57},       {"-5", 15},
        {"abc", 15},          {"+7", 22},
        {"1280", 1295},       {"5000", 1295},
        {"-99999999999", 15}, {"99999999999999999999", 1295}};
    // Leading spaces and a sign are accepted and reading stops at the first other character, so "
    // 42px" gives 42 + 15 = 57. Negative heights count as 0 and large ones as 1280, also when the
    // digits would overflow an integer.
    for (const auto& [answer, expected] : cases) {
        height = answer;
        EXPECT_EQ(NuboSDKManager::getBannerHeight(), expected) << "'" << answer << "'";
    }
    HostCalls::getInstance().clearMethods();
    EXPECT_EQ(NuboSDKManager::getBannerHeight(), 15) << "no host method";
}

TEST_F(Banner, AdExchangesAndTheAppList) {
    native::ADRewardVideoManager_onRewardVideoSuccess();
    EXPECT_TRUE(NuboSDKManager::isRewardVideoLoader());
    NuboSDKManager::showRewardVideo();
    // Showing an advertisement uses up its ready flag, so another needs a new report from the
    // host.
    EXPECT_FALSE(NuboSDKManager::isRewardVideoLoader());
    native::ADInterstialManager_onInterstitialSuccess();
    NuboSDKManager::showInterstial();
    EXPECT_FALSE(data.getInterstitialSuccess());
    native::APPListManager_setAppList("a,b,");
    // The empty piece after the last comma is dropped.
    EXPECT_EQ(data.getAppList(), (std::vector<std::string>{"a", "b"}));
    NuboSDKManager::onApp("market://details?id=x.y", false);
    EXPECT_EQ(HostCalls::getInstance().calls().back().name, "onApp");
}

}  // namespace
}  // namespace nubo
