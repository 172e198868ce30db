#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/NuboMain.h"
#include "game/promo/AppManager.h"
#include "game/promo/AppView.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kXinApps = 13;
constexpr int kHotApps = 40;
// Long enough for the slide-in, both sections and all ten rows of a wall.
constexpr int kOpeningFrames = 120;

std::string iconBytes() {
    std::ifstream in(NUBO_CONTENT_DIR "/server/icons/cakeshop.png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string listBody(const std::string& prefix, int count) {
    std::string apps;
    for (int i = 0; i < count; ++i) {
        const std::string name = prefix + std::to_string(i);
        apps += (i == 0 ? "" : ",");
        apps += R"({"app_name":")" + name + R"(","app_link":"market://details?id=bench.)" + name +
                R"(","app_image":"http://127.0.0.1:9/)" + name + R"(.png","is_recommend":1})";
    }
    return R"({"data":{"apps":[)" + apps + "]}}";
}

void answer(const char* tag, const std::string& body, bool list) {
    HttpResponse response;
    response.tag = tag;
    response.succeeded = true;
    response.body = body;
    if (list) {
        AppManager::getInstance()->onResponseCallback(&response);
    } else {
        AppManager::getInstance()->onResponseCallbackApp(&response);
    }
}

// The game's scene on the sample pack with every list in and every icon decoded, as the wall
// finds them once the player has been in the game for a while.
void startGameWithApps() {
    Log::setSink([](std::string_view) {});
    Director& director = Director::getInstance();
    director.reset();
    director.setWinSize({720, 1280});
    FileUtils::getInstance().clearSearchPaths();
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    NuboMain().onRun();
    AppManager* apps = AppManager::getInstance();
    apps->reset();
    answer(AppManager::kTuiChuTag, listBody("t", 3), true);
    answer(AppManager::kXinTag, listBody("x", kXinApps), true);
    answer(AppManager::kHuoBaoTag, listBody("h", kHotApps), true);
    const std::string icon = iconBytes();
    for (const auto* list : {&apps->getTuiChuApps(), &apps->getXinApps(), &apps->getHuoBaoApps()}) {
        const char* prefix = list == &apps->getTuiChuApps() ? AppManager::kTuiChuIconPrefix
                             : list == &apps->getXinApps()  ? AppManager::kXinIconPrefix
                                                            : AppManager::kHuoBaoIconPrefix;
        for (const APP_TYPE& record : *list) {
            answer((prefix + record.appName).c_str(), icon, false);
        }
    }
}

// Opening one app wall with 40 hot apps whose icons are all present, frame by frame, logic and
// layout without drawing. The time reported is the slowest frame of each opening; the target is
// that no frame takes more than 4 ms. `first_wall` = 1 measures the run's first wall (cell by
// cell, with fades); 0 a later one, which fills each section in one frame.
void BM_AppWallOpeningWorstFrame(benchmark::State& state) {
    startGameWithApps();
    const bool firstWall = state.range(0) == 1;
    Director& director = Director::getInstance();
    double worst = 0;
    for (auto _ : state) {
        AppManager::getInstance()->setisFirst(firstWall);
        AppView* wall = nullptr;
        double slowest = 0;
        for (int i = 0; i < kOpeningFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            // The wall is built within the frame whose tap opens it.
            if (wall == nullptr) {
                wall = AppView::create();
                director.getRunningScene()->addChild(wall);
            }
            director.mainLoop(kFrame);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
        }
        if (wall->getRows() != kHotApps / 4) {
            state.SkipWithError("the wall did not lay out its rows");
            break;
        }
        state.SetIterationTime(slowest);
        worst = std::max(worst, slowest);
        wall->removeFromParent();
        director.mainLoop(kFrame);
    }
    state.counters["worst_ms"] = worst * 1000;
    director.reset();
    Log::setSink({});
}
BENCHMARK(BM_AppWallOpeningWorstFrame)
    ->ArgName("first_wall")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nubo
