/*
 * Draws the step map from the states kept in MapManager and turns one tap into a change of scene.
 * onRun builds the two layouts, sets the look of the steps and then sparkles the newly opened one.
 * A touch picks a button in onTouchBegan and is confirmed in onTouchEnded if the finger is still
 * on that button. From then on the close flag keeps further touches out, while the button bounces
 * and the scene change waits at the end of its action.
 */
#include "game/steps/MapView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/promo/PingFenManager.h"
#include "game/steps/MapManager.h"

namespace nubo {

// The steps with a scene run from 1 without a gap, and contentNeeds relies on that: it counts up
// until the first empty result, so a gap would cut its list short.
std::optional<CURRENTSCENE> MapView::getStepScene(int stepId) {
    switch (stepId) {
        case 1:
            return CS_MASK;
        case 2:
            return CS_BASKET;
        case 3:
            return CS_DRESSUP;
        case 4:
            return CS_SCENE;
        case 5:
            return CS_SHOW;
        default:
            return std::nullopt;
    }
}

void MapView::onRun() {
    addChild(NuboReaderManager::getNodeFromStudio680_1024(kBgFile, ALIGN_CENTER, SCALE_BIG));
    Node* ui = NuboReaderManager::getActionNodeFromStudio(kUIFile, ALIGN_CENTER, SCALE_SMALL, true);
    setUINode(ui);
    addChild(ui);
    onShowHui();
    // Comes after onShowHui, so that the sparkle is hung on a button that is already visible.
    addNewOpenStep();
    // A map that is already on its way to a step does not count as shown.
    runAction(Sequence::create(DelayTime::create(kRatingDelay), CallFunc::create([this] {
                                   if (!getIsClose()) {
                                       PingFenManager::getInstance()->check_add_pingfen();
                                   }
                               })));
}

void MapView::onShowHui() {
    const MapManager& maps = MapManager::getInstance();
    for (Node* child : getUINode()->getChildren()) {
        // Children that are no steps are looked up too. An unknown tag merely yields a closed
        // record, and the name checks below skip such a child.
        MAP_TYPE step = maps.getMap(child->getTag());
        if (child->getName() == kStepPlaceholderName) {
            child->setVisible(!step.open);
            continue;
        }
        if (child->getName() != kStepName) {
            continue;
        }
        child->setVisible(step.open);
        if (step.open && step.buyOpen) {
            child->setColor(Color3B::white());
        } else if (step.open) {
            child->setColor(Color3B::gray());
            // The pulse starts from full size: 0.5 s down to 0.9 and 0.5 s back to 1, so one round
            // takes a second.
            child->setScale(1);
            child->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(kGreyPulseDuration, kGreyPulseScale),
                                 ScaleTo::create(kGreyPulseDuration, 1))));
        }
    }
}

void MapView::addNewOpenStep() {
    MapManager& maps = MapManager::getInstance();
    int newStep = maps.getNewOpenMap();
    if (newStep < 1) {
        return;
    }
    for (Node* child : getUINode()->getChildren()) {
        if (child->getName() == kStepName && child->getTag() == newStep) {
            NuboEffectLayer::getInstance()->addParticle(kSparkleParticle, child);
            break;
        }
    }
    // Cleared even when no button matched, so the sparkle is tried once per opened step and not
    // again on later visits.
    maps.setNewOpenMap(0);
}

std::optional<CURRENTSCENE> MapView::getSceneFor(Node* node) {
    if (node->getName() == kCupName) {
        return CS_TROPHY;
    }
    std::optional<CURRENTSCENE> scene = getStepScene(node->getTag());
    if (!scene) {
        Log::print(kLogNoSceneForStep, node->getTag());
    }
    return scene;
}

void MapView::onSeleteScene(Node* node) {
    float scaleX = node->getScaleX();
    float scaleY = node->getScaleY();
    std::optional<CURRENTSCENE> scene = getSceneFor(node);
    // The bounce is relative to the button's own scale: at 0.8 it heads for 0.88 and back to 0.8.
    // With 0.1 s out, 0.1 s back and a 0.5 s wait, the scene change comes 0.7 s after the pick.
    node->runAction(
        Sequence::create(EaseBackOut::create(ScaleTo::create(kPickDuration, scaleX * kPickScale,
                                                             scaleY * kPickScale)),
                         EaseBackOut::create(ScaleTo::create(kPickDuration, scaleX, scaleY)),
                         DelayTime::create(kPickToSceneDelay), CallFunc::create([scene] {
                             if (scene) {
                                 NuboScreenManager::getInstance().changeScene(*scene, true);
                             }
                         })));
    NuboSoundManager::getInstance().onPlayEffect(kClickSound);
    NuboEffectLayer::getInstance()->addParticle(kSparkleParticle, node);
}

bool MapView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    if (getIsClose()) {
        return false;
    }
    Vec2 point = touch->getLocation();
    const MapManager& maps = MapManager::getInstance();
    // Front-most first. (A reversed range view would read better, but clang's ranges do not
    // build on this standard library, and the fuzzing build uses clang.)
    const std::vector<Node*>& children = getUINode()->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node* child = *it;
        // The open flag is asked as well, so a closed step is passed over and the search goes on
        // to what lies behind it.
        if (child->getName() == kStepName && getIsClickNode(child, point) &&
            maps.getMap(child->getTag()).open) {
            setClickNode(child);
            return true;
        }
    }
    // The cup is tried only after the open steps have missed, so a step lying over it wins.
    return pressIfHit(NuboNodeFinder::getChild(getUINode(), kCupName), touch);
}

void MapView::onTouchEnded(Touch* touch, Event*) {
    Node* pressed = getClickNode();
    if (!pressed || !getIsClickNode(pressed, touch->getLocation())) {
        return;
    }
    // Set before the pick is played, so that neither a second touch nor the delayed rating check
    // of onRun acts on a map that is already leaving.
    setIsClose(true);
    onSeleteScene(pressed);
}

ContentNeeds MapView::contentNeeds() {
    LayoutNeed ui{kUIFile, {{kCupName, LayoutNodeNeed::kAnyTag, true}}};
    for (int id = 1; getStepScene(id); ++id) {
        ui.nodes.push_back({kStepName, id, true});
        ui.nodes.push_back({kStepPlaceholderName, id});
    }
    return {.owner = "MapView",
            .layouts = {{kBgFile, {}}, ui},
            .particles = {kSparkleParticle},
            .sounds = {kClickSound}};
}

}  // namespace nubo
