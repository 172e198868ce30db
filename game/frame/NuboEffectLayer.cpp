/*
 * Runs the star shower and particle bursts above the game and claims touches while a drag is in
 * progress. Entering the layer starts a repeating tick and a touch listener, and leaving it undoes
 * both. The tick goes through update, which adds a batch of stars only while the screen-star flag
 * is set. Stars remove themselves when their actions end, whereas bursts stay behind as children.
 */
#include "game/frame/NuboEffectLayer.h"

#include "engine/actions/FadeTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/LayerSingleton.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {

NuboEffectLayer* NuboEffectLayer::getInstance() {
    return layerSingleton<NuboEffectLayer>();
}

void NuboEffectLayer::onEnter() {
    schedule([this](float dt) { update(dt); }, kStarInterval, kStarTickKey);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from listeners later in the
    // order. Without a drop_view child the touch passes on.
    listener->onTouchBegan = [this](Touch*, Event*) {
        return getChildByName(kDropViewName) != nullptr;
    };
    touchListener_ = listener;
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener,
                                                                                   kTouchPriority);
    Layer::onEnter();
}

void NuboEffectLayer::onExit() {
    unschedule(kStarTickKey);
    // onEnter makes a new listener each time, so one left registered here would stay active beside
    // the next.
    if (touchListener_) {
        Director::getInstance().getEventDispatcher().removeEventListener(touchListener_.get());
        touchListener_ = nullptr;
    }
    Layer::onExit();
}

void NuboEffectLayer::update(float) {
    if (isScreenStar_) {
        addScreenStar();
    }
}

ParticleSystem* NuboEffectLayer::addParticle(const char* file, const Vec2& position) {
    if (!file) {
        Log::print("NuboEffectLayer: particle burst without a file");
        return nullptr;
    }
    // The burst is never removed on its own: it stays until the layer is cleared at the next
    // scene switch, which is soon enough for the short bursts the game uses.
    ParticleSystem* particles = ParticleSystem::create(file);
    particles->setPosition(position);
    particles->setScale(NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    addChild(particles);
    return particles;
}

void NuboEffectLayer::addParticle(const char* file, Node* node) {
    if (!node) {
        return;
    }
    Node* parent = node->getParent();
    // A node's position is in its parent's space, so the parent has to convert it; without a
    // parent the position is used as it is.
    Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    addParticle(file, world);
}

void NuboEffectLayer::addScreenStar() {
    Size window = Director::getInstance().getWinSize();
    int width = static_cast<int>(window.width);
    int height = static_cast<int>(window.height);
    // Both values are divisors in the modulo draws below, so a window without area gets no stars.
    if (width <= 0 || height <= 0) {
        return;
    }
    float bigScale = NuboScreenManager::getInstance().getScreenBigScale680_1024();
    for (int i = 0; i < kStarsPerTick; ++i) {
        Sprite* star = Sprite::create(kStarFile);
        addChild(star);
        star->setScale(0);
        // The order of the draws matters for seeded runs: x, then y, then the size.
        int x = Random::next() % width;
        int y = Random::next() % height;
        star->setPosition(static_cast<float>(x), static_cast<float>(y));
        // The last digit of the draw sets the size in tenths: a draw of 17 with a bigScale of 1.5
        // gives 1.05. A digit of 0 gives a star that never grows.
        float size = bigScale * static_cast<float>(Random::next() % 10) / 10.0f;
        // The steps run one after another for 1.1 seconds in all, and removal must come last. With
        // five stars every 0.1 seconds, about 55 are alive at once.
        star->runAction(Sequence::create(ScaleTo::create(0.3f, size), RotateTo::create(0.5f, 20),
                                         FadeTo::create(0.3f, 0), RemoveSelf::create()));
    }
}

ContentNeeds NuboEffectLayer::contentNeeds() {
    return {.owner = "NuboEffectLayer", .pictures = {kStarFile}};
}

}  // namespace nubo
