#include <gtest/gtest.h>

#include <functional>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/storage/SettingsStore.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NuboLockManager.h"
#include "game/promo/AppManager.h"

namespace nubo {
namespace {

// The trophy scripts on the built sample content, strict and headless, two runs on one data
// folder the way a player closes the game and starts it again.
class TrophyScript : public ::testing::Test {
protected:
    void TearDown() override { SettingsStore::getInstance().close(); }

    // One run of the program: a fresh process's singletons, then the script.
    int run(const char* script, std::vector<std::pair<std::string, std::string>> settings,
            RunnerOptions::Demo demo = RunnerOptions::Demo::None) {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        AppManager::getInstance()->reset();
        TrophyManager::getInstance().reset();
        NuboLockManager::getInstance().reset();
        Log::clearHistory();
        RunnerOptions options;
        options.contentDir = NUBO_CONTENT_DIR;
        options.dataDir = dir_.file("data");
        options.shots = dir_.file("shots");
        options.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/" + script;
        options.settings = std::move(settings);
        options.settings.emplace_back("yinsi_agree", "true");
        options.headless = true;
        options.strict = true;
        options.demo = demo;
        RunSession session(options);
        if (!session.start(false)) {
            return -1;
        }
        int status = HeadlessRunner::run(session);
        SettingsStore::getInstance().close();
        return status;
    }

    // How many pixels of a colour there are round a window point (y up).
    int pixelsAround(const std::string& shot, int x, int y,
                     const std::function<bool(Color4B)>& matches) const {
        RefPtr<Image> image = create<Image>(dir_.file("shots/" + shot));
        if (!image) {
            ADD_FAILURE() << shot;
            return 0;
        }
        int found = 0;
        for (int dy = -20; dy <= 20; ++dy) {
            for (int dx = -20; dx <= 20; ++dx) {
                Color4B c = image->pixelAt(x + dx, image->height() - 1 - (y + dy));
                found += matches(c);
            }
        }
        return found;
    }
    int goldAround(const std::string& shot, int x, int y) const {
        return pixelsAround(
            shot, x, y, [](Color4B c) { return c.r > 240 && c.g > 190 && c.g < 225 && c.b < 100; });
    }
    // The lock badge's amber.
    int badgeAround(const std::string& shot, int x, int y) const {
        return pixelsAround(
            shot, x, y, [](Color4B c) { return c.r > 240 && c.g > 160 && c.g < 200 && c.b < 40; });
    }

    // Trophy 1's silhouette on the 720 x 1280 window: its design place (170, 800) scaled by
    // the small scale 720 / 680, the room centred, the scene lifted by the 65-point banner.
    static constexpr int kShelfX = 180;
    static constexpr int kShelfY = 1010;
    static constexpr int kGoldPixels = 300;
    // Dress 3 of the lock demo's list before it scrolls, and how much of its badge shows.
    static constexpr int kDress3X = 360;
    static constexpr int kDress3Y = 575;
    static constexpr int kBadgePixels = 400;

    TestTempDir dir_;
};

TEST_F(TrophyScript, APlacedTrophyIsStillOnItsShelfAfterARestart) {
    ASSERT_EQ(run("trophy.txt", {{"trophy1_open", "1"}, {"trophy2_open", "1"}}),
              RunSession::kPassedStatus)
        << "last line: " << Log::history().back();
    EXPECT_LT(goldAround("trophy_room.png", kShelfX, kShelfY), kGoldPixels)
        << "the trophy drifts somewhere in the room before it is placed";
    EXPECT_GT(goldAround("trophy_settled.png", kShelfX, kShelfY), kGoldPixels);

    ASSERT_EQ(run("trophy_restart.txt", {}), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();
    EXPECT_GT(goldAround("trophy_after_restart.png", kShelfX, kShelfY), kGoldPixels);
}

TEST_F(TrophyScript, AnInterstitialAndAWatchedVideoTakeTheirDressesBadgesOff) {
    ASSERT_EQ(run("trophy_locks.txt", {}, RunnerOptions::Demo::Locks), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();
    EXPECT_GT(badgeAround("locks_list.png", kDress3X, kDress3Y), kBadgePixels);
    EXPECT_EQ(badgeAround("locks_unlocked3.png", kDress3X, kDress3Y), 0);
}

}  // namespace
}  // namespace nubo
