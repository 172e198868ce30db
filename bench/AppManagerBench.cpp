#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "game/frame/NuboData.h"
#include "game/promo/AppManager.h"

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

// Reading, filtering and listing 200 entries, log lines included; the target is under 1 ms.
void BM_ReadAppList200(benchmark::State& state) {
    constexpr int kApps = 200;
    std::vector<std::string> installed;
    for (int i = 0; i < kApps; i += 5) {
        installed.push_back("com.maker.app" + std::to_string(i));
    }
    NuboData::getInstance().setAppList(installed);
    HttpResponse response;
    response.tag = AppManager::kHuoBaoTag;
    response.succeeded = true;
    response.body = appList(kApps);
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
BENCHMARK(BM_ReadAppList200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
