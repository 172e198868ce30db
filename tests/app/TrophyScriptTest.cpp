#include <gtest/gtest.h>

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
    int run(const char* script, std::vector<std::pair<std::string, std::string>> settings) {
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
        RunSession session(options);
        if (!session.start(false)) {
            return -1;
        }
        int status = HeadlessRunner::run(session);
        SettingsStore::getInstance().close();
        return status;
    }

    // How many pixels of the first trophy's gold there are round a window point (y up).
    int goldAround(const std::string& shot, int x, int y) const {
        RefPtr<Image> image = create<Image>(dir_.file("shots/" + shot));
        if (!image) {
            ADD_FAILURE() << shot;
            return 0;
        }
        int gold = 0;
        for (int dy = -20; dy <= 20; ++dy) {
            for (int dx = -20; dx <= 20; ++dx) {
                Color4B c = image->pixelAt(x + dx, image->height() - 1 - (y + dy));
                gold += c.r > 240 && c.g > 190 && c.g < 225 && c.b < 100;
            }
        }
        return gold;
    }

    // Trophy 1's silhouette on the 720 x 1280 window: its design place (170, 800) scaled by
    // the small scale 720 / 680, the room centred, the scene lifted by the 65-point banner.
    static constexpr int kShelfX = 180;
    static constexpr int kShelfY = 1010;
    static constexpr int kGoldPixels = 300;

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

}  // namespace
}  // namespace nubo
