/*
 * Takes the basin through its states: towel in the water, towel lifted, towel being wrung. No
 * field holds the state; it lies in the visibility and opacity of the two towel nodes, which both
 * start hidden. MaskToolView shows the first towel when the dry one is dropped in, and each tap on
 * a towel then moves one state on. After the wringing, onWrung tells the parent MaskView and takes
 * this view away.
 */
#include "game/steps/MaskShuiPenView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/steps/MaskView.h"
#include "game/steps/StepNodes.h"
#include "game/toolkit/NuboDragonBonesManager.h"
#include "game/toolkit/NuboHeadManager.h"

namespace nubo {

void MaskShuiPenView::onRun() {
    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_SMALL);
    setUINode(ui);
    addChild(ui);
    StepNodes::show(getTowelInWater(), false);
    StepNodes::show(getLiftedTowel(), false);
}

Node* MaskShuiPenView::getBasin() const {
    return StepNodes::find(getUINode(), {kBasin});
}

Node* MaskShuiPenView::getTowelInWater() const {
    return StepNodes::find(getUINode(), {kBasin, kTowelInWater});
}

Node* MaskShuiPenView::getLiftedTowel() const {
    return StepNodes::find(getUINode(), {kTowelLifted});
}

void MaskShuiPenView::addAction(Vec2 from) {
    Node* basin = getBasin();
    if (!basin || !basin->getParent()) {
        return;
    }
    // The authored place is the end of the flight, so it has to be read before the basin is moved
    // to the start point.
    const Vec2 place = basin->getPosition();
    // A node's position counts in its parent's space, so the world point is converted through the
    // parent and not through the basin itself.
    basin->setPosition(basin->getParent()->convertToNodeSpace(from));
    basin->setScale(kFlyInStartScale);
    basin->runAction(
        Spawn::create(MoveTo::create(kFlyInDuration, place), ScaleTo::create(kFlyInDuration, 1)));
}

bool MaskShuiPenView::onTouchBegan(Touch* touch, Event*) {
    // The tap hint goes with the first touch, whether or not that touch hits a towel.
    NuboHeadManager::getInstance().removeClickHead();
    setClickNode(nullptr);
    for (Node* towel : {getTowelInWater(), getLiftedTowel()}) {
        if (getIsClickNode(towel, touch->getLocation())) {
            setClickNode(towel);
            return true;
        }
    }
    return false;
}

void MaskShuiPenView::onTouchEnded(Touch*, Event*) {
    NuboSoundManager::getInstance().onPlayEffect(NuboSoundManager::kClickSound);
    Node* towel = getClickNode();
    // The pick is taken over and cleared at once, so one press moves the towel on by one state at
    // most.
    setClickNode(nullptr);
    if (!towel) {
        return;
    }
    if (towel->getName() == kTowelInWater) {
        liftTowel(towel);
    } else if (towel->getName() == kTowelLifted) {
        wringTowel(towel);
    }
}

void MaskShuiPenView::liftTowel(Node* towel) {
    // Fully transparent, it can no longer be touched.
    towel->setOpacity(0);
    if (Node* lifted = getLiftedTowel()) {
        lifted->setVisible(true);
        NuboHeadManager::getInstance().addClickHead(lifted, HEAD_CENTRE, "");
    }
}

void MaskShuiPenView::wringTowel(Node* towel) {
    towel->setVisible(false);
    Node* wringing = NuboDragonBonesManager::getActionNodeFromDragonBones(
        kWringSkeletonFile, kWringAtlasFile, ALIGN_NONE, SCALE_NONE, 1);
    wringing->setPosition(towel->getPosition());
    getUINode()->addChild(wringing);
    // The delay runs on this view, so closing the basin cancels the wringing.
    runAction(Sequence::create(DelayTime::create(kWringDuration),
                               CallFunc::create([this] { onWrung(); })));
}

void MaskShuiPenView::onWrung() {
    // The parent has to be told first: removeFromParent cuts the link that getParent follows and
    // may destroy this view, so it stays the last call.
    if (auto* scene = dynamic_cast<MaskView*>(getParent())) {
        scene->addShiMaoJin();
    }
    removeFromParent();
}

ContentNeeds MaskShuiPenView::contentNeeds() {
    ContentNeeds needs;
    needs.owner = "MaskShuiPenView";
    needs.layouts.push_back(
        {kLayoutFile,
         {{kBasin, LayoutNodeNeed::kAnyTag, true},
          {StepNodes::path({kBasin, kTowelInWater}), LayoutNodeNeed::kAnyTag, true},
          {kTowelLifted, LayoutNodeNeed::kAnyTag, true}}});
    needs.sounds = {NuboSoundManager::kClickSound};
    needs.skeletons = {{kWringSkeletonFile, kWringAtlasFile}};
    return needs;
}

}  // namespace nubo
