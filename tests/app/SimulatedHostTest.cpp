/*
 * Runs the game's advertising, app list, picture and store requests against SimulatedHost, which
 * answers them in place of a device. Requests go out through NuboSDKManager or as a side effect of
 * building a scene; answers come back when simulated time advances or when a test fires an event
 * by name. The results are read from NuboData, the scene's overlay nodes, the music volume and the
 * host's list of callbacks. Much of this state sits in singletons, so each case needs a fresh
 * stage, built before its host. The last tests cover the host's configuration lines and file.
 */
#include "app/SimulatedHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/HostAdOverlay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/host/HostCalls.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NuboSDKManager.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

// Holds a running game stage and short readers for what the player would notice: the banner strip,
// the shift of the main layer, the music volume and advertisement overlays.
class SimulatedHostTest : public ::testing::Test {
protected:
    void build(CURRENTSCENE scene) { NuboScreenManager::getInstance().changeScene(scene, false); }
    // The strip's node has to exist even while hidden, because the lookup is dereferenced without
    // a check.
    bool stripShown() const { return stage().find(NuboSDKManager::kBannerBgName)->isVisible(); }
    float lift() const { return NuboMainLayer::getInstance()->getPositionY(); }
    float music() const { return AudioEngine::getInstance().getBackgroundMusicVolume(); }
    // Looks among the scene's direct children only and gives null when no such overlay is up.
    Node* overlay(const char* name) const { return stage().scene()->getChildByName(name); }
    void writeContent(const std::string& name, const std::string& text) const {
        std::filesystem::path path = std::filesystem::path(stage().folder()) / name;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // host reads it.
        std::ofstream(path) << text;
    }

    test::GameStage& stage() const { return *stage_; }
    // A fresh game for each case of a table.
    void restart() {
        // The old stage goes first. Assigning the new one directly would construct it while the
        // old one still exists, and the old one's destructor would then run after the new setup.
        stage_.reset();
        stage_ = std::make_unique<test::GameStage>();
    }

    std::unique_ptr<test::GameStage> stage_ = std::make_unique<test::GameStage>();
    NuboData& data = NuboData::getInstance();
};

// How a loaded banner reaches the game: by the host's own timer or by a script event.
struct BannerSource {
    const char* name;
    // Both ways share one signature, so a single loop can run them; each ignores the argument it
    // has no use for.
    std::function<void(test::GameStage&, SimulatedHost&)> deliver;
};

// Half a second is enough for the default load delay, while the fired event takes effect without
// time passing.
const BannerSource kBannerSources[] = {
    {"host timer", [](test::GameStage& game, SimulatedHost&) { game.advance(0.5f); }},
    {"fired event",
     [](test::GameStage&, SimulatedHost& host) { host.fireEvent(SimulatedHost::kBannerLoaded); }},
};

TEST_F(SimulatedHostTest, BannerLoadedAfterTheRequest) {
    for (const BannerSource& source : kBannerSources) {
        SCOPED_TRACE(source.name);
        restart();
        SimulatedHost host;
        // Building this scene asks for a banner. The request is remembered at once, but the strip
        // stays hidden until the host reports the banner as loaded.
        build(CS_MASK);
        EXPECT_TRUE(data.getBannerVisible());
        EXPECT_FALSE(stripShown());
        source.deliver(stage(), host);
        EXPECT_TRUE(stripShown());
        EXPECT_EQ(lift(), 65) << "the host answers 50, the game adds 15";
        // The map scene shows no banner, so both the strip and the lift of the layer have to be
        // undone.
        build(CS_MAP);
        EXPECT_FALSE(stripShown());
        EXPECT_EQ(lift(), 0);
    }
}

TEST_F(SimulatedHostTest, HostTimerWaitsItsDelayAndStopsWhenTheBannerIsHidden) {
    SimulatedHostConfig config;
    config.bannerLoadDelay = 1.0f;
    SimulatedHost host(config);
    build(CS_DRESSUP);
    // 0.9 seconds fall short of the configured 1.0 and the further 0.1 reaches it, which fixes the
    // delay from both sides.
    stage().advance(0.9f);
    EXPECT_FALSE(data.getBannerSuccess());
    stage().advance(0.1f);
    EXPECT_TRUE(data.getBannerSuccess());

    // Resets the flag by hand, since otherwise the success of the first half would hide whether a
    // second report arrives.
    data.setBannerSuccess(false);
    build(CS_SCENE);
    build(CS_HOME);
    // Twice the load delay, so a timer that survived the hiding would have fired by now.
    stage().advance(2.0f);
    EXPECT_FALSE(data.getBannerSuccess()) << "hidden before it loaded: never reported";
}

TEST_F(SimulatedHostTest, BannerLoadedBeforeTheRequestShowsAtOnce) {
    SimulatedHost host;
    // The event is accepted and recorded before any request; the first scene that wants a banner
    // can then show it without waiting.
    EXPECT_TRUE(host.fireEvent(SimulatedHost::kBannerLoaded));
    EXPECT_TRUE(data.getBannerSuccess());
    EXPECT_FALSE(stripShown()) << "no scene asked for a banner yet";
    build(CS_TROPHY);
    EXPECT_TRUE(stripShown());
    EXPECT_EQ(lift(), 65);
}

TEST_F(SimulatedHostTest, ClosedBannerComesBackOnTheFirstBuildAfterSixtySeconds) {
    for (const BannerSource& source : kBannerSources) {
        SCOPED_TRACE(source.name);
        restart();
        SimulatedHost host;
        build(CS_MASK);
        source.deliver(stage(), host);
        ASSERT_TRUE(stripShown());
        EXPECT_TRUE(host.fireEvent(SimulatedHost::kBannerClosed));
        EXPECT_FALSE(stripShown());
        EXPECT_EQ(lift(), 0);

        // Drops the earlier requests so that wasCalled answers only for those made after the
        // closing.
        HostCalls::getInstance().clearCalls();
        // The wait is split in two: a build at 30 seconds must not ask for the banner, and the
        // build at 60 seconds must.
        stage().advance(30);
        build(CS_SHOW);
        EXPECT_FALSE(HostCalls::getInstance().wasCalled("showBanner")) << "within 60 s";
        stage().advance(30);
        build(CS_DRESSUP);
        EXPECT_TRUE(HostCalls::getInstance().wasCalled("showBanner"));
        // The banner has to load again after the new request, which takes the default delay of
        // half a second.
        stage().advance(0.5f);
        EXPECT_TRUE(stripShown()) << "the host loads it again";
        EXPECT_EQ(lift(), 65);
        build(CS_HOME);
    }
}

// Follows one video from loading to its close and on to the next load, once watched to the end and
// once closed early. The two runs differ only in the callback that reports the close.
TEST_F(SimulatedHostTest, RewardedVideoPlaysOverTheSceneAndMusicComesBack) {
    struct Case {
        bool closedEarly;
        const char* close;
    };
    for (Case c : {Case{false, SimulatedHost::kOnRewardVideoCloseComplete},
                   Case{true, SimulatedHost::kOnRewardVideoClose}}) {
        SCOPED_TRACE(c.close);
        restart();
        SimulatedHostConfig config;
        config.videoClosedEarly = c.closedEarly;
        SimulatedHost host(config);
        // Starts the loading of advertisements; the one second until the video is ready runs from
        // here.
        ASSERT_TRUE(host.start());
        stage().advance(0.9f);
        EXPECT_FALSE(NuboSDKManager::isRewardVideoLoader());
        stage().advance(0.1f);
        ASSERT_TRUE(NuboSDKManager::isRewardVideoLoader()) << "ready one second after start";

        NuboSDKManager::showRewardVideo();
        EXPECT_EQ(music(), 0);
        // The cast gives null both when the node is missing and when it has another type, so one
        // assertion covers the two.
        auto* video = dynamic_cast<HostAdOverlay*>(overlay(SimulatedHost::kRewardVideoNodeName));
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->getLabel()->getString(), SimulatedHost::kRewardVideoText);
        EXPECT_EQ(stage().scene()->getChildren().back(), video) << "drawn above every layer";

        // The video lasts 3 seconds: after 2.9 the music is still muted, and 0.1 later the overlay
        // is gone and the volume back at 1.
        stage().advance(2.9f);
        EXPECT_EQ(music(), 0) << "still playing";
        stage().advance(0.1f);
        EXPECT_EQ(overlay(SimulatedHost::kRewardVideoNodeName), nullptr);
        EXPECT_EQ(music(), 1);
        EXPECT_EQ(host.callbacks().back(), c.close);
        // A video that has been shown is used up, so the game must see none ready until the reload
        // 5 seconds later.
        EXPECT_FALSE(NuboSDKManager::isRewardVideoLoader());
        stage().advance(5);
        EXPECT_TRUE(NuboSDKManager::isRewardVideoLoader()) << "the next one five seconds later";
    }
}

// Building the scene shows the interstitial by itself, and while it is up the game may not receive
// touches.
TEST_F(SimulatedHostTest, InterstitialOfTheSpaSceneTakesTouchesUntilItCloses) {
    SimulatedHost host;
    ASSERT_TRUE(host.start());
    stage().advance(1);
    ASSERT_TRUE(data.getInterstitialSuccess());
    int gameTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it. The counter is a
    // local captured by reference, so the listener has to be removed before the test ends.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++gameTouches, true; };
    // The listener has a fixed priority of -1, so the overlay must hold back touches even from a
    // listener that does not depend on the scene's layers.
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);

    build(CS_MASK);
    // Showing the advertisement uses it up, so readiness drops at once and returns only after the
    // reload.
    EXPECT_FALSE(data.getInterstitialSuccess());
    ASSERT_NE(overlay(SimulatedHost::kInterstitialNodeName), nullptr);
    stage().tap({360, 640});
    EXPECT_EQ(gameTouches, 0) << "the advertisement covers the game";
    // Muted by hand so that the volume of 1 found later can only come from the close.
    AudioEngine::getInstance().setBackgroundMusicVolume(0);
    stage().advance(2);
    EXPECT_EQ(overlay(SimulatedHost::kInterstitialNodeName), nullptr);
    EXPECT_EQ(music(), 1);
    stage().tap({360, 640});
    EXPECT_EQ(gameTouches, 1);
    stage().advance(5);
    EXPECT_TRUE(data.getInterstitialSuccess());
    Director::getInstance().getEventDispatcher().removeEventListener(listener);
}

// A fired close event has to cancel the host's own timer, or the game would be told twice that the
// same advertisement ended.
TEST_F(SimulatedHostTest, FiredCloseEndsThePlayingAdvertisementOnce) {
    struct Case {
        const char* event;
        const char* node;
        const char* callback;
        std::function<void()> show;
    };
    // The two video events end the same overlay and differ in the callback, which tells the game
    // whether the video was watched to the end.
    const Case cases[] = {
        {SimulatedHost::kInterstitialClosed, SimulatedHost::kInterstitialNodeName,
         SimulatedHost::kOnInterstitialCloseComplete, [] { NuboSDKManager::showInterstial(); }},
        {SimulatedHost::kVideoComplete, SimulatedHost::kRewardVideoNodeName,
         SimulatedHost::kOnRewardVideoCloseComplete, [] { NuboSDKManager::showRewardVideo(); }},
        {SimulatedHost::kVideoClosed, SimulatedHost::kRewardVideoNodeName,
         SimulatedHost::kOnRewardVideoClose, [] { NuboSDKManager::showRewardVideo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        restart();
        SimulatedHost host;
        // The host is not started here, so these events make the advertisements ready in place of
        // its timers.
        host.fireEvent(SimulatedHost::kInterstitialReady);
        host.fireEvent(SimulatedHost::kVideoReady);
        c.show();
        ASSERT_NE(overlay(c.node), nullptr);
        EXPECT_TRUE(host.fireEvent(c.event));
        EXPECT_EQ(overlay(c.node), nullptr);
        EXPECT_EQ(music(), 1);
        std::size_t made = host.callbacks().size();
        EXPECT_EQ(host.callbacks().back(), c.callback);
        // Four seconds outlast both the 2-second interstitial and the 3-second video, so a
        // leftover close would show, yet they end before the 5-second reload.
        stage().advance(4);
        EXPECT_EQ(host.callbacks().size(), made) << "the host's own close does not follow";
    }
}

// The two kinds differ when nothing is ready: an interstitial request passes without any callback,
// while a video request mutes the music and therefore needs an answer that brings it back.
TEST_F(SimulatedHostTest, AdvertisementThatIsNotReadyShowsNothing) {
    SimulatedHost host;
    NuboSDKManager::showInterstial();
    EXPECT_EQ(overlay(SimulatedHost::kInterstitialNodeName), nullptr);
    EXPECT_TRUE(host.callbacks().empty());

    NuboSDKManager::showRewardVideo();
    EXPECT_EQ(overlay(SimulatedHost::kRewardVideoNodeName), nullptr);
    EXPECT_EQ(music(), 0);
    // The early close is reported on the next step and not inside the request, so the volume is
    // still 0 just before this line.
    stage().step();
    EXPECT_EQ(host.callbacks(), std::vector<std::string>{SimulatedHost::kOnRewardVideoClose});
    EXPECT_EQ(music(), 1) << "reported closed early, so the music comes back";
}

TEST_F(SimulatedHostTest, InstalledAppsDeliveredWhenTheLogoSceneIsBuilt) {
    // The file covers the reading rules: blank lines are dropped, surrounding spaces and the
    // carriage return are trimmed, and the last name counts without a newline. A name with a comma
    // is left out and logged.
    writeContent(SimulatedHostConfig::kDefaultInstalledApps,
                 "com.example.one\n\n  com.example.two \r\nbad,package\ncom.example.three");
    SimulatedHost host;
    build(CS_LOGO);
    EXPECT_EQ(data.getAppList(), (std::vector<std::string>{"com.example.one", "com.example.two",
                                                           "com.example.three"}));
    EXPECT_TRUE(Log::contains("bad,package"));
}

TEST_F(SimulatedHostTest, SampleContentListsTheGameItself) {
    // Uses the real sample list instead of a written one, so the check depends on that data file.
    SimulatedHostConfig config;
    config.installedApps = std::string(NUBO_SERVER_DATA_DIR) + "/installed_apps.txt";
    SimulatedHost host(config);
    NuboSDKManager::onAllInit();
    std::vector<std::string> apps = data.getAppList();
    EXPECT_NE(std::find(apps.begin(), apps.end(), "com.korvan.Veldoria.huawei"), apps.end());
}

TEST_F(SimulatedHostTest, MissingInstalledAppFileDeliversNothing) {
    // Starts with a known entry so that a list left alone can be told from one replaced by an
    // empty list.
    data.setAppList({"kept"});
    SimulatedHost host;
    NuboSDKManager::onAllInit();
    EXPECT_EQ(data.getAppList(), std::vector<std::string>{"kept"});
    EXPECT_FALSE(MissingLookups::empty());
    EXPECT_TRUE(host.callbacks().empty());
}

TEST_F(SimulatedHostTest, AppListEventAndUnknownEvents) {
    SimulatedHost host;
    // The trailing comma adds no empty entry, so a,b, gives two names.
    EXPECT_TRUE(host.fireEvent(SimulatedHost::kAppList, "a,b,"));
    EXPECT_EQ(data.getAppList(), (std::vector<std::string>{"a", "b"}));
    // Event names must match exactly: case matters, and a name with its argument attached is not
    // split.
    for (const char* name : {"banner-exploded", "BANNER-LOADED", "", "applist a,b"}) {
        SCOPED_TRACE(name);
        Log::clearHistory();
        EXPECT_FALSE(host.fireEvent(name, "x"));
        EXPECT_TRUE(Log::contains(SimulatedHost::kUnknownEventLog));
    }
    // Of the five events fired, only the first was known and reached the game.
    EXPECT_EQ(host.callbacks().size(), 1u);
}

TEST_F(SimulatedHostTest, PicturesExitAndStoreRequests) {
    // Asks across the bridge the way the game does and returns the text the host answers with.
    auto pictures = [] {
        return HostCalls::getInstance()
            .call(NuboSDKManager::kBridgeClass, "getSDPictures",
                  NuboSDKManager::kStringResultSignature)
            .value;
    };
    {
        // The default picture path is built from the writable folder, so this is set before the
        // host exists. The block ends that host's life before the next one is created.
        FileUtils::getInstance().setWritablePath(stage().folder());
        SimulatedHost host;
        EXPECT_EQ(pictures(), stage().folder() + "/" + SimulatedHost::kDefaultPictureName);
    }
    SimulatedHostConfig config;
    // An empty path is a setting of its own and differs from an unset one, which leads to the
    // default picture.
    config.picturePath = "";
    SimulatedHost host(config);
    // Limits the record to the second host, so the loop at the end judges only requests made to
    // it.
    HostCalls::getInstance().clearCalls();
    EXPECT_EQ(pictures(), "") << "configured to ask for no picture";

    NuboSDKManager::onApp("market://details?id=a.b", false);
    NuboSDKManager::onApp("market://details?id=c.d", true);
    ASSERT_EQ(host.storeOpenings().size(), 2u);
    EXPECT_EQ(host.storeOpenings()[0].link, "market://details?id=a.b");
    EXPECT_FALSE(host.storeOpenings()[0].download);
    EXPECT_TRUE(host.storeOpenings()[1].download);

    EXPECT_FALSE(host.exitRequested());
    NuboSDKManager::onExit();
    EXPECT_TRUE(host.exitRequested());
    // Each recorded request must have found a handler, which catches a bridge method that the host
    // does not answer.
    for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
        EXPECT_TRUE(call.found) << call.name;
    }
}

TEST(SimulatedHostConfigTest, LinesOverrideTheDefaults) {
    SimulatedHostConfig config;
    // Spaces around the equals sign are ignored, as the first line shows. An empty value is
    // allowed for sd_pictures, although other keys refuse it.
    for (const char* line :
         {"banner_height = 80", "banner_load_delay=0.25",
          "sd_pictures=", "interstitial_seconds=1.5", "video_seconds=4", "video_closed_early=true",
          "ads_ready_delay=0", "ads_reload_delay=10", "installed_apps=apps.txt"}) {
        EXPECT_TRUE(config.applyLine(line)) << line;
    }
    EXPECT_EQ(config.bannerHeight, "80");
    EXPECT_FLOAT_EQ(config.bannerLoadDelay, 0.25f);
    EXPECT_EQ(config.picturePath, std::optional<std::string>(""));
    EXPECT_FLOAT_EQ(config.interstitialSeconds, 1.5f);
    EXPECT_FLOAT_EQ(config.videoSeconds, 4);
    EXPECT_TRUE(config.videoClosedEarly);
    EXPECT_FLOAT_EQ(config.adsReadyDelay, 0);
    EXPECT_FLOAT_EQ(config.adsReloadDelay, 10);
    EXPECT_EQ(config.installedApps, "apps.txt");
}

TEST(SimulatedHostConfigTest, BadLinesChangeNothing) {
    SimulatedHostConfig config;
    // The seconds are refused when negative, empty, not a number or followed by other characters;
    // nan needs its own case because C number parsing accepts it.
    for (const char* line : {"video_seconds=-1", "video_seconds=abc", "video_seconds=nan",
                             "video_seconds=3s", "video_seconds=", "video_closed_early=maybe",
                             "installed_apps=", "colour=blue", "no equals sign"}) {
        Log::clearHistory();
        EXPECT_FALSE(config.applyLine(line)) << line;
        // Exactly one log entry for each refused line, so a bad setting is neither silent nor
        // reported twice.
        EXPECT_EQ(Log::history().size(), 1u) << line;
    }
    // Compares with a fresh configuration instead of fixed numbers, so changing a default does not
    // break this test.
    SimulatedHostConfig defaults;
    EXPECT_FLOAT_EQ(config.videoSeconds, defaults.videoSeconds);
    EXPECT_EQ(config.videoClosedEarly, defaults.videoClosedEarly);
    EXPECT_EQ(config.installedApps, defaults.installedApps);
}

TEST(SimulatedHostConfigTest, FileWithCommentsAndMissingFile) {
    // The process id keeps test runs going on at the same time from using the same file.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("nubo-host-" + std::to_string(getpid()) + ".cfg");
    // Comment lines may be indented and blank lines are skipped; neither counts as a bad line.
    std::ofstream(path) << "# the banner\nbanner_height=30\n\n  # timing\nvideo_seconds=1\n";
    SimulatedHostConfig config;
    EXPECT_TRUE(config.loadFile(path.string()));
    EXPECT_EQ(config.bannerHeight, "30");
    EXPECT_FLOAT_EQ(config.videoSeconds, 1);
    std::filesystem::remove(path);

    MissingLookups::clear();
    // The same path is now missing because the file was just removed. The failed load is recorded
    // and leaves the values read earlier in place.
    EXPECT_FALSE(config.loadFile(path.string()));
    EXPECT_FALSE(MissingLookups::empty());
    EXPECT_EQ(config.bannerHeight, "30");
}

}  // namespace
}  // namespace nubo
