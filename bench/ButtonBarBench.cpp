#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboMain.h"
#include "game/toolkit/NuboHeadManager.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60;

// The game's scene on a fresh director; missing art is logged, so the log goes nowhere.
void startGame() {
    Log::setSink([](std::string_view) {});
    Director& director = Director::getInstance();
    director.reset();
    director.setWinSize({720, 1280});
    NuboMain().onRun();
}

void stopGame() {
    Director::getInstance().reset();
    Log::setSink({});
}

// A whole fold-out and fold-in of the settings column, frame by frame (48 frames).
void BM_ButtonBarFoldCycle(benchmark::State& state) {
    startGame();
    NuboButtonLayer* bar = NuboButtonLayer::getInstance();
    Director& director = Director::getInstance();
    for (auto _ : state) {
        bar->onSetOn(bar);
        for (int i = 0; i < 24; ++i) {
            director.mainLoop(kFrame);
        }
        bar->onSetOff(nullptr);
        for (int i = 0; i < 24; ++i) {
            director.mainLoop(kFrame);
        }
    }
    stopGame();
}
BENCHMARK(BM_ButtonBarFoldCycle);

// Asking for a click hint and a moving hint, as a step does after every drop.
void BM_HintHandReplace(benchmark::State& state) {
    startGame();
    NuboHeadManager& heads = NuboHeadManager::getInstance();
    NuboButtonLayer* bar = NuboButtonLayer::getInstance();
    for (auto _ : state) {
        heads.addClickHead(bar, HEAD_CENTRE, "");
        heads.addMoveHead(Vec2{100, 100}, Vec2{400, 600}, "");
        Director::getInstance().mainLoop(kFrame);
    }
    stopGame();
}
BENCHMARK(BM_HintHandReplace);

}  // namespace
}  // namespace nubo
