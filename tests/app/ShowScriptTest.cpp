#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/AppManager.h"

namespace nubo {
namespace {

// `nubo --headless --strict --script content/scripts/show.txt` from a fresh data folder on the
// built sample content: consent, home, map, dress-up, venue, the show and a saved photo.
class ShowScript : public ::testing::Test {
protected:
    void SetUp() override {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        AppManager::getInstance()->reset();
        options_.contentDir = NUBO_CONTENT_DIR;
        options_.dataDir = dir_.file("data");
        options_.shots = dir_.file("shots");
        options_.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/show.txt";
        options_.headless = true;
        options_.strict = true;
        Log::clearHistory();
    }
    void TearDown() override { SettingsStore::getInstance().close(); }

    TestTempDir dir_;
    RunnerOptions options_;
};

TEST_F(ShowScript, PlaysToASavedPhotoOfTheShow) {
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();

    // The simulated host's picture file: the whole window, the chosen wall (3, yellow) where
    // the scene shows it, and the curtain, not the button bar's settings button, at the top left.
    RefPtr<Image> photo = create<Image>(dir_.file("data/nubo_picture.png"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width(), 720);
    EXPECT_EQ(photo->height(), 1280);
    auto at = [&](int x, int y) { return photo->pixelAt(x, photo->height() - 1 - y); };
    EXPECT_EQ(at(360, 1100), (Color4B{0xff, 0xd2, 0x3f, 255})) << "wall 3";
    EXPECT_EQ(at(60, 1220), (Color4B{0xd9, 0x4a, 0x72, 255})) << "curtain";
}

}  // namespace
}  // namespace nubo
