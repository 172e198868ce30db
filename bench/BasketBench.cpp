#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "game/dressup/BasketDressUpView.h"
#include "game/dressup/DressupViews.h"
#include "game/dressup/LookCatalog.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/steps/BasketView.h"
#include "game/steps/StepsViews.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 40;

// The game on the built sample pack in a 720 x 1280 window, in the scene given.
Node* enterScene(CURRENTSCENE scene) {
    Director& director = Director::getInstance();
    director.reset();
    director.setWinSize({720, 1280});
    FileUtils& files = FileUtils::getInstance();
    files.clearSearchPaths();
    files.setContentRoot(NUBO_CONTENT_DIR);
    NuboData::getInstance().reset();
    NuboMain().onRun();
    registerStepsViews();
    registerDressupViews();
    NuboScreenManager::getInstance().changeScene(scene, false);
    // The button bar takes every touch until its column has folded in.
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        director.mainLoop(kFrame);
    }
    AutoreleasePool::instance().drain();
    return NuboMainLayer::getInstance()->getUINode();
}

void leaveScenes() {
    Director::getInstance().reset();
    AutoreleasePool::instance().drain();
}

Node* hintChild(BasketView* view, const char* name, int tag) {
    for (Node* child : view->getBuWeiTiShi()->getChildren()) {
        if (child->getName() == name && child->getTag() == tag) {
            return child;
        }
    }
    return nullptr;
}

Vec2 worldOf(Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// One finger move onto the pulsing target 2 of the bottom: the line grows, the trail follows,
// the segment into target 2 shows and target 3 starts pulsing.
void BM_WeavingMoveWithHit(benchmark::State& state) {
    auto* view = dynamic_cast<BasketView*>(enterScene(CS_BASKET));
    EventDispatcher& input = Director::getInstance().getEventDispatcher();
    const Vec2 one = worldOf(hintChild(view, BasketView::kTargetName, 1));
    const Vec2 two = worldOf(hintChild(view, BasketView::kTargetName, 2));
    for (auto _ : state) {
        state.PauseTiming();
        view->addMuTou();
        input.dispatchTouch(TouchPhase::Began, 0, one);
        input.dispatchTouch(TouchPhase::Moved, 0, one);
        state.ResumeTiming();
        input.dispatchTouch(TouchPhase::Moved, 0, two);
        state.PauseTiming();
        if (!hintChild(view, BasketView::kSegmentName, 1)->isVisible()) {
            state.SkipWithError("the move did not reach target 2");
            break;
        }
        input.dispatchTouch(TouchPhase::Ended, 0, two);
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    leaveScenes();
}
BENCHMARK(BM_WeavingMoveWithHit)->Unit(benchmark::kMicrosecond);

// The picture of a decorated basket taken on leaving, at 720 x 1280.
void BM_SaveFace(benchmark::State& state) {
    auto* view = dynamic_cast<BasketDressUpView*>(enterScene(CS_BASKET_DRESSUP));
    NuboData& data = NuboData::getInstance();
    data.setDressBasketDiBu(3);
    data.setDressBasketHuaBian(2);
    data.setDressBasketGuaJian(4);
    data.setDressBasketZhuangShi(5);
    data.setDressBasketHuaBan(6);
    view->addDiBu(false, nullptr, {});
    view->addHuaBian(false, nullptr, {});
    view->addGuaJian(false, nullptr, {});
    view->addZhuangShi(false, nullptr, {});
    view->addHuaBan(false);
    for (auto _ : state) {
        view->onSaveFace();
        state.PauseTiming();
        if (!data.getSaveFace()) {
            state.SkipWithError("no picture was taken");
            break;
        }
        // Each departure parks its picture in a view of its own; here the one view would
        // otherwise hold them all.
        data.getSaveFace()->removeFromParent();
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    leaveScenes();
}
BENCHMARK(BM_SaveFace)->Unit(benchmark::kMillisecond);

// One slot redrawn with a skeletal animation: an animated dress, loaded from its files.
void BM_RedrawSkeletonSlot(benchmark::State& state) {
    auto* view = dynamic_cast<BasketDressUpView*>(enterScene(CS_BASKET_DRESSUP));
    Node* girl = create<Node>();
    girl->setName(LookCatalog::kGirlName);
    Node* slot = create<Node>();
    slot->setName(LookCatalog::kLianYiQunSlot);
    slot->setContentSize({120, 120});
    girl->addChild(slot);
    view->getUINode()->addChild(girl);
    NuboData::getInstance().setDressLianYiQun(2);
    for (auto _ : state) {
        view->addLianYiQun(false, nullptr, {});
        state.PauseTiming();
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    leaveScenes();
}
BENCHMARK(BM_RedrawSkeletonSlot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
