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

// `nubo --headless --strict --data FRESH --script content/scripts/frontdoor.txt` on the built
// sample content: a first start all the way to the step map.
class FrontDoorScript : public ::testing::Test {
protected:
    void SetUp() override {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        AppManager::getInstance()->reset();
        options_.contentDir = NUBO_CONTENT_DIR;
        options_.dataDir = dir_.file("data");
        options_.shots = dir_.file("shots");
        options_.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/frontdoor.txt";
        options_.headless = true;
        options_.strict = true;
        Log::clearHistory();
    }
    void TearDown() override { SettingsStore::getInstance().close(); }

    Color4B shotPixel(const std::string& shot, Vec2 at) const {
        RefPtr<Image> image = create<Image>(dir_.file("shots/" + shot));
        EXPECT_TRUE(image) << shot;
        return image ? image->pixelAt(static_cast<int>(at.x),
                                      image->height() - 1 - static_cast<int>(at.y))
                     : Color4B{};
    }

    TestTempDir dir_;
    RunnerOptions options_;
};

TEST_F(FrontDoorScript, AFirstStartReachesTheMapWithEveryStepInItsOwnColour) {
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();

    // Inside the rim of step 1's button (light blue) and step 2's (orange), not grey.
    Color4B spa = shotPixel("map.png", {180, 231});
    EXPECT_GT(spa.b, 200);
    EXPECT_LT(spa.r, 160);
    Color4B basket = shotPixel("map.png", {519, 432 - 68});
    EXPECT_GT(basket.r, 220);
    EXPECT_LT(basket.b, 130);
}

}  // namespace
}  // namespace nubo
