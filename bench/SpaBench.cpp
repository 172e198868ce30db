#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/steps/MaskToolView.h"
#include "game/steps/MaskView.h"
#include "game/steps/StepsViews.h"
#include "game/toolkit/NuboDrawManager.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

Vec2 worldOf(Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// The spa step on the built sample pack in a 720x1280 window, its opening slide over, on the
// given shelf page.
MaskView* enterSpa(int page) {
    Director& director = Director::getInstance();
    director.reset();
    director.setWinSize({720, 1280});
    AudioEngine::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    NuboSoundManager::getInstance().reset();
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    NuboMain().onRun();
    NuboSceneTable::getInstance().reset();
    registerStepsViews();
    NuboScreenManager::getInstance().reset();
    NuboScreenManager::getInstance().changeScene(CS_MASK, false);
    auto* scene = dynamic_cast<MaskView*>(NuboMainLayer::getInstance()->getUINode());
    MaskToolView* shelf = scene->getToolView();
    shelf->setCurrentPage(page);
    shelf->onInitPage(true);
    for (int frame = 0; frame < 90; ++frame) {
        director.mainLoop(kFrame);
    }
    return scene;
}

// Presses on a shelf tool and pulls it up so that its drag begins.
void pickUp(Node* tool) {
    EventDispatcher& input = Director::getInstance().getEventDispatcher();
    const Vec2 at = worldOf(tool);
    input.dispatchTouch(TouchPhase::Began, 0, at);
    input.dispatchTouch(TouchPhase::Moved, 0, at + Vec2{0, 40});
    input.dispatchTouch(TouchPhase::Moved, 0, at + Vec2{0, 90});
}

Node* shelfTool(MaskView* scene, const char* page, const char* name) {
    return scene->getToolView()->getShelfNode({MaskToolView::kToolName, page, name});
}

// One move of the wet towel over the face's dirt, the radius-50 clearing step on the real
// canvas, and the canvas turned into the texture the dirt shows.
void BM_SpaTowelStroke(benchmark::State& state) {
    MaskView* scene = enterSpa(2);
    scene->addShiMaoJin();
    pickUp(shelfTool(scene, MaskToolView::kTowelPage, MaskToolView::kTowel));
    auto* dirt =
        dynamic_cast<Sprite*>(scene->getSceneNode({MaskView::kQuanShen, MaskView::kZangWu}));
    NuboDrawManager& draw = NuboDrawManager::getInstance();
    Image* canvas = draw.getInitImageIcon(MaskToolView::kDirtCanvasFile);
    EventDispatcher& input = Director::getInstance().getEventDispatcher();
    const Vec2 centre = worldOf(dirt);
    float dx = -60;
    for (auto _ : state) {
        input.dispatchTouch(TouchPhase::Moved, 0, centre + Vec2{dx, 0});
        dirt->setTexture(create<Texture>(*canvas));
        dx = dx > 60 ? -60 : dx + 7;
    }
    input.dispatchTouch(TouchPhase::Ended, 0, centre);
    Director::getInstance().reset();
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_SpaTowelStroke)->Unit(benchmark::kMillisecond);

// A frame of the close-up while the shower sprays over foamy hair: a shower move over the hair,
// the bubbles, the spray's and the bubbles' particles and the running drops stepped, with both
// tool loops playing. No renderer: the figure is the game's logic.
void BM_SpaFoamFrame(benchmark::State& state) {
    MaskView* scene = enterSpa(1);
    Director& director = Director::getInstance();
    EventDispatcher& input = director.getEventDispatcher();
    Node* foam = scene->getSceneNode({MaskView::kBanShen, MaskView::kPaoPao});
    pickUp(shelfTool(scene, "tool1", MaskToolView::kShampoo));
    for (int i = 0; i < 40; ++i) {
        Node* zone = foam->getChildren()[static_cast<std::size_t>(i % 2)];
        input.dispatchTouch(TouchPhase::Moved, 0, worldOf(zone) + Vec2{i * 2.0f - 40, 0});
    }
    input.dispatchTouch(TouchPhase::Ended, 0, worldOf(foam->getChildren().front()));
    for (int frame = 0; frame < 40; ++frame) {
        director.mainLoop(kFrame);
    }
    NuboSoundManager::getInstance().onPlayLoopEffect(MaskToolView::kDryerSound);
    pickUp(shelfTool(scene, "tool1", MaskToolView::kShower));
    const Vec2 hair = worldOf(scene->getSceneNode({MaskView::kBanShen, MaskView::kTouFaHou}));
    float dx = -100;
    for (auto _ : state) {
        input.dispatchTouch(TouchPhase::Moved, 0, hair + Vec2{dx, -40});
        director.mainLoop(kFrame);
        dx = dx > 100 ? -100 : dx + 5;
    }
    state.counters["bubbles"] = static_cast<double>(foam->getChildrenCount());
    state.counters["loops"] =
        static_cast<double>(NuboSoundManager::getInstance().getLoopEffects().size());
    Node* copy = NuboEffectLayer::getInstance()->getChildByName(NuboEffectLayer::kDropViewName);
    auto* spray = dynamic_cast<ParticleSystem*>(copy->getChildren().front());
    state.counters["spray"] = spray ? spray->getParticleCount() : 0;
    director.reset();
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_SpaFoamFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
