#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/dressup/DressupViews.h"
#include "game/dressup/TrophyManager.h"
#include "game/dressup/TrophyView.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NuboLockManager.h"
#include "game/toolkit/NuboListView.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Size kArea{150, 400};
constexpr int kDressCount = 17;

void useSamplePack() {
    Log::setSink([](std::string_view) {});
    FileUtils& files = FileUtils::getInstance();
    files.clearSearchPaths();
    files.setContentRoot(NUBO_CONTENT_DIR);
    NuboMain::addSearchPaths();
}

// The dress list of the girl's dress-up as the step fills it: seventeen dresses on the sample
// pack's pictures, seven of them locked and badged, handed to a new table.
void BM_BuildDressListWithBadges(benchmark::State& state) {
    useSamplePack();
    Director& director = Director::getInstance();
    director.reset();
    RefPtr<Scene> scene = Scene::create();
    director.runWithScene(scene.get());
    NuboLockManager::getInstance().reset();
    for (auto _ : state) {
        auto* list = create<NuboListView>();
        list->addFrame(kArea);
        std::vector<NuboListIconView*> icons;
        for (int num = 1; num <= kDressCount; ++num) {
            auto* icon = create<NuboListIconView>();
            icon->setIconName("icon_dressup_girl_lianyiqun");
            icon->setIconNum(num);
            icon->addFile("demo/xiangzao.png");
            icons.push_back(icon);
        }
        list->addIconView(&icons, LIST_VERTICAL);
        scene->addChild(list);
        benchmark::DoNotOptimize(list->getTableView());
        list->removeFromParent();
        AutoreleasePool::instance().drain();
    }
    scene = nullptr;
    director.reset();
    Log::setSink({});
}
BENCHMARK(BM_BuildDressListWithBadges)->Unit(benchmark::kMicrosecond);

// One frame of the trophy room with all seven trophies open and drifting, logic only.
void BM_TrophyRoomFrameSevenDrifting(benchmark::State& state) {
    useSamplePack();
    Director::getInstance().reset();
    NuboScreenManager::getInstance().reset();
    TrophyManager& trophies = TrophyManager::getInstance();
    trophies.reset();
    for (TROPHY_TYPE& trophy : trophies.getTrophies()) {
        trophy.open = true;
    }
    registerDressupViews();
    NuboMain().onRun();
    NuboScreenManager::getInstance().changeScene(CS_TROPHY, false);
    Director& director = Director::getInstance();
    // Past the first drift step, so that every trophy is on its way.
    for (int frame = 0; frame < 60; ++frame) {
        director.mainLoop(kFrame);
    }
    if (dynamic_cast<TrophyView*>(NuboMainLayer::getInstance()->getUINode()) == nullptr) {
        state.SkipWithError("the trophy room was not built");
    }
    for (auto _ : state) {
        director.mainLoop(kFrame);
    }
    director.reset();
    trophies.reset();
    Log::setSink({});
}
BENCHMARK(BM_TrophyRoomFrameSevenDrifting)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
