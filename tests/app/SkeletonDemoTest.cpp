#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "app/SkeletonDemoScene.h"
#include "engine/base/Log.h"
#include "engine/dragonbones/ArmatureNode.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "tests/engine/dragonbones/DragonBonesFixtures.h"

namespace nubo {
namespace {

// How many of the pixels of a cell (720 x 1280 in 3 x 4 cells) differ between two shots.
int changedPixelsInCell(const Image& a, const Image& b, int cell) {
    const int width = 240, height = 320;
    int x0 = (cell % 3) * width, y0 = (cell / 3) * height;
    int changed = 0;
    for (int y = y0; y < y0 + height - 30; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            Color4B p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            changed +=
                std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 16;
        }
    }
    return changed;
}

// `nubo --headless --demo skeletons --script content/scripts/skeletons.txt`: the script passes
// (the progress bar and the effect announce their events) and every cell moves between the
// two shots.
TEST(SkeletonDemo, EverySetAnimatesInItsCell) {
    NUBO_REQUIRE_DRAGONBONES_FIXTURES();
    TestTempDir dir;
    setenv(SkeletonDemoScene::kFixturesVariable, NUBO_FIXTURES_DIR, 1);
    RunnerOptions options;
    options.contentDir = NUBO_CONTENT_DIR;
    options.dataDir = dir.file("data");
    options.shots = dir.file("shots");
    options.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/skeletons.txt";
    options.demo = RunnerOptions::Demo::Skeletons;
    options.headless = true;
    Log::clearHistory();
    {
        RunSession session(options);
        ASSERT_TRUE(session.start(false));
        ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
            << "last line: " << Log::history().back();
    }
    SettingsStore::getInstance().close();
    RefPtr<Image> start = create<Image>(dir.file("shots/01_start.png"));
    RefPtr<Image> later = create<Image>(dir.file("shots/02_later.png"));
    ASSERT_TRUE(start && later);
    for (int cell = 0; cell < SkeletonDemoScene::kColumns * SkeletonDemoScene::kRows; ++cell) {
        EXPECT_GT(changedPixelsInCell(*start, *later, cell), 30) << "cell " << cell;
    }
}

}  // namespace
}  // namespace nubo
