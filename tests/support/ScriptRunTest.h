#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "app/RunnerOptions.h"
#include "engine/base/Log.h"
#include "engine/math/Color4B.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/storage/SettingsStore.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NuboLockManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/PingFenManager.h"
#include "game/steps/MapManager.h"

namespace nubo::test {

// A strict headless run of one of the sample pack's scripts on the built sample content, from a
// fresh launch state, with its data and its shots in a temporary folder. The test names the
// script and what the run starts with, then reads the shots' pixels.
class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        NuboSceneTable::getInstance().reset();
        MapManager::getInstance().reset();
        TrophyManager::getInstance().reset();
        NuboLockManager::getInstance().reset();
        AppManager::getInstance()->reset();
        PingFenManager::getInstance()->reset();
        options_.contentDir = NUBO_CONTENT_DIR;
        options_.dataDir = dir_.file("data");
        options_.shots = dir_.file("shots");
        options_.headless = true;
        options_.strict = true;
        Log::clearHistory();
    }
    // The run's state (a kept basket picture, a trophy waiting to be celebrated, the map visits
    // the rating prompt counts) does not reach the tests after it.
    void TearDown() override {
        SettingsStore::getInstance().close();
        NuboData::getInstance().reset();
        MapManager::getInstance().reset();
        TrophyManager::getInstance().reset();
        PingFenManager::getInstance()->reset();
    }

    // Runs the session the options describe to its end and returns the exit status.
    int run() {
        RunSession session(options_);
        if (!session.start(false)) {
            return session.finish();
        }
        return HeadlessRunner::run(session);
    }

    void useScript(const std::string& name) {
        options_.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/" + name;
    }
    // The pixel at a window point (origin at the bottom left) of a shot.
    Color4B shotPixel(const std::string& shot, int x, int y) const {
        RefPtr<Image> image = create<Image>(dir_.file("shots/" + shot));
        EXPECT_TRUE(image) << shot;
        return image ? image->pixelAt(x, image->height() - 1 - y) : Color4B{};
    }

    TestTempDir dir_;
    RunnerOptions options_;
};

}  // namespace nubo::test
