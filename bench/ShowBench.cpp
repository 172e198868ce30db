#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "game/dressup/NuboPrintScreenManager.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboUiLayer.h"
#include "game/promo/CaiNiXiHuanView.h"

namespace nubo {
namespace {

// The wedding show at 720 x 1280 as the player sees it once the recommendation pop-up is gone:
// the chosen venue and girl, a basket picture in her hand, the petal rain, a sparkle every three
// seconds, four faces blinking and the curtain swaying.
class ShowRun {
public:
    explicit ShowRun(bool drawn)
        : folder_(std::filesystem::temp_directory_path() / "nubo-bench-show") {
        RunnerOptions options;
        options.headless = true;
        options.dataDir = (folder_ / "data").string();
        options.settings = {{"yinsi_agree", "true"}};
        session_ = std::make_unique<RunSession>(options);
        if (!session_->start(drawn)) {
            return;
        }
        run(4);
        NuboData& data = NuboData::getInstance();
        data.setDressQiang(3);
        data.setDressCaiDai(2);
        data.setDressLianYiQun(4);
        data.setDressTouFa(3);
        data.setDressBasketHuaBan(5);
        RenderTexture* basket = RenderTexture::create(720, 1280);
        basket->setContentSize({300, 280});
        data.setSaveFace(basket);
        NuboScreenManager::getInstance().changeScene(CS_SHOW, false);
        run(2);
        if (Node* popup = NuboUiLayer::getInstance()->getChildByName(CaiNiXiHuanView::kViewName)) {
            popup->removeFromParent();
            CaiNiXiHuanView::game_resume(NuboMainLayer::getInstance()->getUINode());
        }
        auto* rain = dynamic_cast<ParticleSystem*>(
            NuboEffectLayer::getInstance()->getChildByName("huaban5"));
        ready_ = NuboScreenManager::getInstance().CurrentScene == CS_SHOW && rain &&
                 rain->getParticleCount() > 0 &&
                 !NuboMainLayer::getInstance()->getUINode()->isPaused();
    }
    ~ShowRun() {
        session_.reset();
        std::filesystem::remove_all(folder_);
    }

    bool ready() const { return ready_; }
    void frame() { session_->frame(HeadlessRunner::kFrameSeconds); }
    std::string picturePath() const { return (folder_ / "shot.png").string(); }

private:
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            frame();
        }
    }

    std::filesystem::path folder_;
    std::unique_ptr<RunSession> session_;
    bool ready_ = false;
};

void showFrame(benchmark::State& state, bool drawn) {
    ShowRun show(drawn);
    if (!show.ready()) {
        state.SkipWithError("the show did not come");
        return;
    }
    for (auto _ : state) {
        show.frame();
    }
}

// The frame's logic only: actions, particles, skeletons and the scheduler.
void BM_ShowFrameLogic(benchmark::State& state) {
    showFrame(state, false);
}
BENCHMARK(BM_ShowFrameLogic)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

// The same frame drawn with cairo into the window.
void BM_ShowFrameDrawn(benchmark::State& state) {
    showFrame(state, true);
}
BENCHMARK(BM_ShowFrameDrawn)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

// The screenshot of the show: the three layers rendered and blended into the shot, then written
// as a PNG.
void BM_ShowScreenshot(benchmark::State& state) {
    ShowRun show(false);
    if (!show.ready()) {
        state.SkipWithError("the show did not come");
        return;
    }
    NuboPrintScreenManager& manager = NuboPrintScreenManager::getInstance();
    for (auto _ : state) {
        RenderTexture* shot = manager.printScreen();
        benchmark::DoNotOptimize(shot->saveToFile(show.picturePath()));
    }
}
BENCHMARK(BM_ShowScreenshot)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
}  // namespace nubo
