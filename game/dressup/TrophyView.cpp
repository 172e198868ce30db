/*
 * Runs the trophy room, where each trophy is hidden, loose or placed according to its record in
 * the trophy manager. onRun sets loose trophies drifting; a touch stops the drift and carries the
 * trophy, and the release either finds it already placed or sets it drifting again. Within one
 * touch the trophy's opacity tells carried from placed, while between touches and visits the saved
 * lock flag does, through isLoose. Trophies and silhouettes are paired by equal tags.
 */
#include "game/dressup/TrophyView.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

void TrophyView::onRun() {
    NuboReaderManager::addSceneLayouts(*this, kBgLayoutFile, kLayoutFile);

    showOpenTrophy();
    // Only loose trophies are moved to a random start; one placed on an earlier visit keeps its
    // position from the layout.
    for (Node* trophy : trophyNodes()) {
        if (isLoose(trophy)) {
            trophy->setPosition(getJiangBeiActionVec2(trophy));
            addJiangBeiAction(trophy);
        }
    }
}

std::vector<Node*> TrophyView::trophyNodes() const {
    std::vector<Node*> trophies;
    for (Node* child : getUINode()->getChildren()) {
        if (child->getName() == kTrophyName) {
            trophies.push_back(child);
        }
    }
    return trophies;
}

bool TrophyView::isLoose(Node* trophy) {
    TROPHY_TYPE record = TrophyManager::getInstance().getTrophy(trophy->getTag());
    return record.open && !record.lock;
}

void TrophyView::showOpenTrophy() {
    const int newest = TrophyManager::getInstance().getNewOpenTrophy();
    for (Node* trophy : trophyNodes()) {
        trophy->setVisible(TrophyManager::getInstance().getTrophy(trophy->getTag()).open);
        if (trophy->getTag() == newest) {
            NuboEffectLayer::getInstance()->addParticle(kNewTrophyParticle, trophy);
            NuboSoundManager::getInstance().onPlayEffect(kNewTrophySound);
        }
    }
}

// Draws a point in the whole room and then clamps it by half the trophy's size, which assumes the
// position marks the trophy's middle. A trophy of 100 by 200 gets x from 50 to 630 and y from 100
// to 784, so a drawn y of 900 becomes 784.
Vec2 TrophyView::getJiangBeiActionVec2(Node* node) {
    const int rx = Random::next() % kRoomWidth;
    const int ry = Random::next() % kRoomHeight;
    const Size size = node->getContentSize();
    // The upper bound goes last, so a trophy wider than the room still ends up at a fixed x.
    int x = std::max(rx, static_cast<int>(size.width * 0.5f));
    // For a trophy 800 wide the line above gives at least 400 and this one brings it down to 280,
    // whatever was drawn.
    x = std::min(x, static_cast<int>(kRoomWidth - size.width * 0.5f));
    int y = std::max(ry, static_cast<int>(size.height * 0.5f));
    y = std::min(y, static_cast<int>(kDriftTop - size.height * 0.5f));
    return {static_cast<float>(x), static_cast<float>(y)};
}

void TrophyView::addJiangBeiAction(Node* node) {
    node->setLocalZOrder(kDriftZOrder);
    node->setVisible(true);
    // The target is drawn inside the callback, so each round heads for a new point; creating the
    // MoveTo once outside would repeat the same one.
    auto driftOnce = [node] {
        node->runAction(MoveTo::create(kDriftDuration, getJiangBeiActionVec2(node)));
    };
    // The pause does not wait for the move, it only lasts as long: both are 4 seconds. With a
    // shorter pause, a new move would start while the previous one was still running, so change
    // the two constants together.
    node->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create(driftOnce), DelayTime::create(kDriftPause))));
}

bool TrophyView::onTouchBegan(Touch* touch, Event*) {
    const Vec2 point = touch->getLocation();
    lastPoint_ = point;
    setClickNode(nullptr);
    for (Node* trophy : trophyNodes()) {
        // Hidden and placed trophies are passed over rather than ending the search, so a loose one
        // under the same finger can still be picked up.
        if (!getIsClickNode(trophy, point) || !isLoose(trophy)) {
            continue;
        }
        NuboSoundManager::getInstance().onPlayEffect(kPickUpSound);
        // Ends both the repeating drift and the move it last started; either would pull the trophy
        // away from the finger.
        trophy->stopAllActions();
        trophy->runAction(ScaleTo::create(kPickUpDuration, kPickUpScale));
        setClickNode(trophy);
        return true;
    }
    return false;
}

void TrophyView::onTouchMoved(Touch* touch, Event*) {
    Node* trophy = getClickNode();
    // Once placed, a trophy neither follows the finger nor locks (and saves) a second time.
    if (trophy == nullptr || trophy->getOpacity() != kCarriedOpacity) {
        return;
    }
    const Vec2 point = touch->getLocation();
    if (Node* parent = trophy->getParent()) {
        const Vec2 moved =
            parent->convertToNodeSpace(point) - parent->convertToNodeSpace(lastPoint_);
        trophy->setPosition(trophy->getPosition() + moved);
    }
    lastPoint_ = point;
    // The test uses the finger's point, not the trophy's middle, and runs on each move, so the
    // trophy locks as soon as the finger reaches its silhouette, without being released.
    for (Node* silhouette : getUINode()->getChildren()) {
        if (silhouette->getName() == kSilhouetteName && silhouette->getTag() == trophy->getTag() &&
            getIsClickNode(silhouette, point)) {
            placeOnSilhouette(trophy, silhouette);
            return;
        }
    }
}

void TrophyView::placeOnSilhouette(Node* trophy, Node* silhouette) {
    trophy->setLocalZOrder(kPlacedZOrder);
    // Marks the trophy as placed for the rest of this touch: the click node is still set, and both
    // onTouchMoved and onTouchEnded turn back at this opacity.
    trophy->setOpacity(kPlacedOpacity);
    // The silhouette's position can be copied directly because both nodes are children of the same
    // layout.
    trophy->setPosition(silhouette->getPosition());
    // Saves at once, and from here isLoose is false, so later touches cannot pick the trophy up.
    TrophyManager::getInstance().changeTrophyPosition(trophy->getTag(), true);
    NuboEffectManager& effects = NuboEffectManager::getInstance();
    effects.addDressUpPar(trophy);
    WeakPtr<Node> placed(trophy);
    trophy->runAction(
        Sequence::create(ScaleTo::create(kSettleDuration, 1.0f), CallFunc::create([placed] {
                             NuboEffectManager::getInstance().PlayRotation(placed.get());
                         })));
}

void TrophyView::onTouchEnded(Touch*, Event*) {
    Node* trophy = getClickNode();
    // Cleared before the check, so a placed trophy is let go as well.
    setClickNode(nullptr);
    if (trophy == nullptr || trophy->getOpacity() != kCarriedOpacity) {
        return;
    }
    trophy->runAction(ScaleTo::create(kPickUpDuration, 1.0f));
    // The drift resumes from where the trophy was dropped.
    addJiangBeiAction(trophy);
}

ContentNeeds TrophyView::contentNeeds() {
    ContentNeeds needs{.owner = "TrophyView",
                       .layouts = {{kBgLayoutFile, {}}, {kLayoutFile, {}}},
                       .particles = {kNewTrophyParticle},
                       .sounds = {kNewTrophySound, kPickUpSound}};
    // Each id needs a trophy and a silhouette with the same tag, or that trophy could never be
    // placed. Index 1 is kLayoutFile, so the order of the layouts above matters.
    for (int id = 1; id <= TrophyManager::kTrophyCount; ++id) {
        needs.layouts[1].nodes.push_back({kTrophyName, id, true});
        needs.layouts[1].nodes.push_back({kSilhouetteName, id, true});
    }
    return needs;
}

}  // namespace nubo
