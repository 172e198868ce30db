#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "app/LoopbackHttpServer.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/NuboData.h"
#include "game/promo/AppManager.h"
#include "game/promo/NuboServerConfig.h"

namespace nubo {
namespace {

// An answer of the size the maker's server sends for a big list, every fifth app installed.
std::string appList(int count) {
    std::string apps;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        apps += (i == 0 ? "" : ",");
        apps += R"({"app_id":)" + n + R"(,"app_name":"App )" + n +
                R"(","app_link":"market://details?id=com.maker.app)" + n +
                R"(","app_image":"http://127.0.0.1/icons/app)" + n +
                R"(.png","ac_image2":"http://127.0.0.1/icons/b)" + n +
                R"(.png","ac_image1":"http://127.0.0.1/icons/a)" + n +
                R"(.png","is_recommend":1,"app_desc":"a promoted app"})";
    }
    return R"({"code":200,"msg":"ok","data":{"apps":[)" + apps + "]}}";
}

// Reading, filtering and listing `count` entries in one frame, log lines included.
void readAppList(benchmark::State& state, int count) {
    std::vector<std::string> installed;
    for (int i = 0; i < count; i += 5) {
        installed.push_back("com.maker.app" + std::to_string(i));
    }
    NuboData::getInstance().setAppList(installed);
    HttpResponse response;
    response.tag = AppManager::kHuoBaoTag;
    response.succeeded = true;
    response.body = appList(count);
    Log::setSink([](std::string_view) {});
    AppManager* manager = AppManager::getInstance();
    for (auto _ : state) {
        manager->reset();
        manager->onResponseCallback(&response);
        benchmark::DoNotOptimize(manager->getHuoBaoApps().data());
    }
    Log::setSink({});
    Log::clearHistory();
    manager->reset();
    NuboData::getInstance().reset();
}

// The target is under 1 ms.
void BM_ReadAppList200(benchmark::State& state) {
    readAppList(state, 200);
}
BENCHMARK(BM_ReadAppList200)->Unit(benchmark::kMicrosecond);

// As many entries as a list keeps; the target is under 5 ms.
void BM_ReadAppList1000(benchmark::State& state) {
    readAppList(state, static_cast<int>(AppManager::kMaxAppsPerList));
}
BENCHMARK(BM_ReadAppList1000)->Unit(benchmark::kMicrosecond);

// One frame while all three lists keep failing against a server that is not there: the retries
// wait in game time, so most frames only look at the clock. The target is under 0.05 ms a frame;
// "max_ms" is the slowest frame, one that sends a request again.
void BM_FrameWithADeadServer(benchmark::State& state) {
    std::string deadUrl;
    {
        LoopbackHttpServer closed;
        if (!closed.start()) {
            state.SkipWithError("no loopback port");
            return;
        }
        deadUrl = closed.baseUrl();
    }
    Log::setSink([](std::string_view) {});
    Director& director = Director::getInstance();
    director.reset();
    director.runWithScene(Scene::create());
    NuboServerConfig::getInstance().configure(deadUrl);
    AppManager* manager = AppManager::getInstance();
    manager->reset();
    manager->addXinAppHttp();
    manager->addHuoBaoAppHttp();
    manager->addTuiChuAppHttp();
    double slowest = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        director.mainLoop(1.0f / 60.0f);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
        slowest = std::max(slowest, took.count());
    }
    state.counters["max_ms"] = slowest;
    state.counters["game_s"] = director.getTotalTime();
    manager->reset();
    HttpClient::getInstance().cancelAll();
    NuboServerConfig::getInstance().configure(std::nullopt);
    director.reset();
    Log::setSink({});
    Log::clearHistory();
}
BENCHMARK(BM_FrameWithADeadServer)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
