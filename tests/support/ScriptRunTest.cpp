/*
 * Sets up a scripted headless run, clears its state afterwards and reads pixels from the pictures
 * it saved. A test calls useScript() before the run and shotPixel() after it.
 */
#include "support/ScriptRunTest.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/storage/SettingsStore.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/PingFenManager.h"
#include "game/steps/MapManager.h"

namespace nubo::test {

void ScriptRunTest::useScript(const std::string& name) {
    NuboData::getInstance().reset();
    NuboScreenManager::getInstance().reset();
    AppManager::getInstance()->reset();
    options_.contentDir = NUBO_CONTENT_DIR;
    options_.dataDir = dir_.file("data");
    options_.shots = dir_.file("shots");
    options_.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/" + name;
    // This replaces the whole list, so a test adds its own settings after calling useScript().
    options_.settings = {{"yinsi_agree", "true"}};
    options_.headless = true;
    options_.strict = true;
    Log::clearHistory();
}

void ScriptRunTest::TearDown() {
    SettingsStore::getInstance().close();
    // The run's state (a kept basket picture, a trophy waiting to be celebrated, the map visits
    // the rating prompt counts) does not outlive the test.
    NuboData::getInstance().reset();
    MapManager::getInstance().reset();
    TrophyManager::getInstance().reset();
    PingFenManager::getInstance()->reset();
}

Color4B ScriptRunTest::shotPixel(const std::string& shot, int x, int y) const {
    RefPtr<Image> image = create<Image>(dir_.file("shots/" + shot));
    // EXPECT_TRUE records the failure but does not stop the function, so the null case is still
    // handled below.
    EXPECT_TRUE(image) << shot;
    // Image rows count from the top and y from the bottom: in a picture 1280 high, y = 0 reads row
    // 1279.
    return image ? image->pixelAt(x, image->height() - 1 - y) : Color4B{};
}

}  // namespace nubo::test
