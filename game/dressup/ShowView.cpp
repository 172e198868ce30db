/*
 * Builds the closing show and lets the player move its two main characters. onRun loads the
 * layouts first, because the steps after it work on their nodes, then starts the petals, the
 * sparkles, the timed pop-up and the blinking. The touch handlers share the click node and two
 * points: onTouchBegan sets them, onTouchMoved advances lastPoint_, and onTouchEnded measures from
 * touchBeganPoint_, which stays fixed for the whole touch. contentNeeds declares the files and
 * nodes used here, so an asset added to the scene has to be added there too.
 */
#include "game/dressup/ShowView.h"

#include <cstdlib>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/LookScene.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/frame/NuboUiLayer.h"
#include "game/promo/CaiNiXiHuanView.h"

namespace nubo {

// Kind 1 gives "huaban/huaban1.plist". The inner parentheses matter: the folder and the name are
// both plain C strings, which cannot be added until one side is a std::string.
std::string ShowView::petalRainFile(int kind) {
    return kPetalRainFolder + (kPetalRainName + std::to_string(kind)) + kParticleSuffix;
}

std::string ShowView::sparkleFile(int kind) {
    return kSparkleName + std::to_string(kind) + kParticleSuffix;
}

void ShowView::onRun() {
    NuboReaderManager::addSceneLayouts(*this, kBackgroundFile, kLayoutFile);
    LookScene::dressVenue(this);
    LookScene::drawGirl(this);
    addSaveFace();

    addPetalRain();
    startSparkles();
    NuboSoundManager::getInstance().onPlayEffect(kApplauseSound);
    // The pop-up goes on the UI layer rather than into this view, so it is not one of the view's
    // own children.
    runAction(Sequence::create(DelayTime::create(kRecommendDelay), CallFunc::create([] {
                                   NuboUiLayer::getInstance()->addChild(CaiNiXiHuanView::create());
                               })));
    onEye();
}

void ShowView::addPetalRain() {
    NuboData& data = NuboData::getInstance();
    // Kind 1 stands in when the player chose no petals.
    if (data.getDressBasketHuaBan() < 1) {
        // The default is written back to the shared data, so whoever reads the choice after this
        // also sees kind 1.
        data.setDressBasketHuaBan(1);
    }
    int kind = data.getDressBasketHuaBan();
    Size window = Director::getInstance().getWinSize();
    // The emitter sits at the middle of the top edge: (340, 1024) in a window of 680 by 1024.
    addNamedParticle(petalRainFile(kind), kPetalRainName + std::to_string(kind),
                     {window.width * 0.5f, window.height});
}

void ShowView::addNamedParticle(const std::string& file, const std::string& name, Vec2 position) {
    // addParticle may return null, in which case there is nothing to name and the show goes on
    // without that effect.
    if (ParticleSystem* particles =
            NuboEffectLayer::getInstance()->addParticle(file.c_str(), position)) {
        particles->setName(name);
    }
}

// The call comes before the delay in the sequence, so the first burst appears at once and the
// others follow at intervals of kSparkleInterval.
void ShowView::startSparkles() {
    runAction(RepeatForever::create(Sequence::create(CallFunc::create([this] { addSparkle(); }),
                                                     DelayTime::create(kSparkleInterval))));
}

void ShowView::addSparkle() {
    Size window = Director::getInstance().getWinSize();
    // Drawn in this order, so that a seeded run places the same bursts.
    int x = Random::next() % static_cast<int>(window.width);
    int y = Random::next() % static_cast<int>(window.height);
    // The remainder counts from 0 but the files count from 1: with two kinds, remainders 0 and 1
    // become kinds 1 and 2.
    int kind = Random::next() % kSparkleKinds + 1;
    addNamedParticle(sparkleFile(kind), kSparkleName + std::to_string(kind),
                     {static_cast<float>(x), static_cast<float>(y)});
}

// Each face has its own open time (2.0, 1.8, 1.5 and 1.7 seconds), which is what keeps the blinks
// from falling together. The girl's eyelids lie one level deeper than the others, under her body
// node, and only the groom passes a separate open-eyes node as well.
void ShowView::onEye() {
    Node* ui = getUINode();
    using F = NuboNodeFinder;
    using S = LookScene;
    S::blink(F::getPath(ui, {LookCatalog::kGirlName, S::kBodyName, S::kEyelidsName}),
             kGirlEyesOpenFor);
    S::blink(F::getPath(ui, {kManName, S::kEyelidsName}), kManEyesOpenFor,
             F::getPath(ui, {kManName, kOpenEyesName}));
    S::blink(F::getPath(ui, {kFigureName, kFigureEyelids1}), kFigure1EyesOpenFor);
    S::blink(F::getPath(ui, {kFigureName, kFigureEyelids2}), kFigure2EyesOpenFor);
}

// Checks the name rather than trusting the click node, so that if it is some other node, dragging
// and turning leave it alone.
Node* ShowView::getCharacter() const {
    Node* click = getClickNode();
    if (click && (click->getName() == LookCatalog::kGirlName || click->getName() == kManName)) {
        return click;
    }
    return nullptr;
}

bool ShowView::onTouchBegan(Touch* touch, Event*) {
    Vec2 location = touch->getLocation();
    lastPoint_ = location;
    touchBeganPoint_ = location;
    // A touch that hits nobody leaves nobody to drag or turn.
    setClickNode(nullptr);
    Node* ui = getUINode();
    // The girl is tried first, so she takes the touch where the two overlap.
    for (const char* name : {LookCatalog::kGirlName, kManName}) {
        if (pressIfHit(ui ? ui->getChildByName(name) : nullptr, touch)) {
            return true;
        }
    }
    return false;
}

void ShowView::onTouchMoved(Touch* touch, Event*) {
    Node* character = getCharacter();
    if (!character || !character->getParent()) {
        return;
    }
    Node* parent = character->getParent();
    Vec2 location = touch->getLocation();
    // Both points are converted to the parent's space before subtracting, so the character keeps
    // up with the finger even under a scaled parent. With a parent at scale 2, a finger movement
    // of 20 points moves the node by 10.
    Vec2 from = parent->convertToNodeSpace(lastPoint_);
    Vec2 to = parent->convertToNodeSpace(location);
    character->setPosition(character->getPosition() + (to - from));
    lastPoint_ = location;
}

void ShowView::onTouchEnded(Touch* touch, Event*) {
    Node* character = getCharacter();
    if (!character) {
        return;
    }
    Vec2 location = touch->getLocation();
    // The cast drops the fraction, so 10.9 points still counts as 10 and is a tap, while 11 is
    // not. Only the end points are compared: a long drag that returns to its start also turns the
    // character.
    int dx = static_cast<int>(location.x - touchBeganPoint_.x);
    int dy = static_cast<int>(location.y - touchBeganPoint_.y);
    if (std::abs(dx) <= kTapSlop && std::abs(dy) <= kTapSlop) {
        // Flipping the sign mirrors the character and keeps its size, so a second tap turns it
        // back.
        character->setScaleX(-character->getScaleX());
    }
}

ContentNeeds ShowView::contentNeeds() {
    std::vector<LayoutNodeNeed> characters = LookScene::girlNodes(true);
    characters.push_back({LookCatalog::kGirlName, LayoutNodeNeed::kAnyTag, true});
    characters.push_back({kManName, LayoutNodeNeed::kAnyTag, true});
    std::string man = std::string(kManName) + "/";
    std::string figure = std::string(kFigureName) + "/";
    characters.push_back({man + LookScene::kEyelidsName});
    characters.push_back({man + kOpenEyesName});
    characters.push_back({figure + kFigureEyelids1});
    characters.push_back({figure + kFigureEyelids2});
    ContentNeeds needs{.owner = "ShowView",
                       .layouts = {{.file = kBackgroundFile, .nodes = LookScene::venueNodes()},
                                   {.file = kLayoutFile, .nodes = characters}},
                       .sounds = {kApplauseSound},
                       .skeletons = {LookScene::curtainNeed()}};
    // The petal kind is known only at run time, so each one the player could have chosen is
    // declared, and likewise both sparkle kinds below.
    for (int kind = 1; kind <= LookCatalog::kPetalKinds; ++kind) {
        needs.particles.push_back(petalRainFile(kind));
    }
    for (int kind = 1; kind <= kSparkleKinds; ++kind) {
        needs.particles.push_back(sparkleFile(kind));
    }
    return needs;
}

}  // namespace nubo
