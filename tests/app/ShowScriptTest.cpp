#include <gtest/gtest.h>

#include <string>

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
#include "game/promo/PingFenManager.h"
#include "game/steps/MapManager.h"

namespace nubo {
namespace {

// `nubo --headless --strict --script content/scripts/SCRIPT` from a fresh data folder on the
// built sample content: show.txt goes from the front door to dress-up, venue, the show and a
// saved photo; game.txt plays the spa step and the basket on the way.
class ShowScript : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        AppManager::getInstance()->reset();
        // The rating prompt counts map visits; the steps, trophies and unlocks are the run's.
        PingFenManager::getInstance()->reset();
        NuboLockManager::getInstance().reset();
        MapManager::getInstance().reset();
        TrophyManager::getInstance().reset();
        options_.contentDir = NUBO_CONTENT_DIR;
        options_.dataDir = dir_.file("data");
        options_.shots = dir_.file("shots");
        options_.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/" + GetParam();
        options_.headless = true;
        options_.strict = true;
        Log::clearHistory();
    }
    void TearDown() override { SettingsStore::getInstance().close(); }

    TestTempDir dir_;
    RunnerOptions options_;
};

TEST_P(ShowScript, PlaysToASavedPhotoOfTheShow) {
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();

    // The simulated host's picture file: the whole window, the chosen wall (2, blue) where
    // the scene shows it, and the curtain, not the button bar's settings button, at the top left.
    RefPtr<Image> photo = create<Image>(dir_.file("data/nubo_picture.png"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), 720);
    EXPECT_EQ(photo->height(), 1280);
    auto at = [&](int x, int y) { return photo->pixelAt(x, photo->height() - 1 - y); };
    EXPECT_EQ(at(360, 1100), (Color4B{0x5b, 0xc0, 0xeb, 255})) << "wall 2";
    EXPECT_EQ(at(60, 1220), (Color4B{0xd9, 0x4a, 0x72, 255})) << "curtain";
}

INSTANTIATE_TEST_SUITE_P(Scripts, ShowScript, testing::Values("show.txt", "game.txt"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace nubo
