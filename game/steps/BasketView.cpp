/*
 * Works through the entries of kParts one by one, with basketPart_ picking the current one. A
 * dropped strip calls addMuTou(), which shows the part's hint group and pulses target 1. Touches
 * are taken only while that group is visible, and moves pass through onTargetsMoved() to
 * onTargetReached(), which shows segments and calls up the next target. When every segment is
 * visible, onPartWoven() hides the group, shows the finished part and advances the counter, so the
 * next part waits for another strip. Progress inside a part is kept only in the visibility of its
 * nodes.
 */
#include "game/steps/BasketView.h"

#include <algorithm>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/steps/BasketToolView.h"
#include "game/toolkit/DrawLineView.h"
#include "game/toolkit/NuboHeadManager.h"

namespace nubo {
namespace {

bool isNamed(const Node* node, const char* name) {
    return node->getName() == name;
}

}  // namespace

void BasketView::onRun() {
    NuboReaderManager::addSceneLayouts(*this, kBackgroundFile, kLayoutFile);

    for (const BasketPart& part : kParts) {
        for (const char* name : {part.partName, part.hintName}) {
            if (Node* node = getSceneNode(name)) {
                node->setVisible(false);
            }
        }
        for (Node* stake : groupChildren(part.hintName)) {
            if (isNamed(stake, kStakeName)) {
                // Must be recorded before the first pop runs, because resetStake() later restores
                // exactly this value.
                stakeScales_.emplace_back(stake, stake->getScale());
            }
        }
    }
    for (const char* name : {kBuName, kMuTouName}) {
        if (Node* node = getSceneNode(name)) {
            node->setOpacity(kOffOpacity);
        }
    }
    NuboButtonLayer::getInstance()->onNextVisible(false);

    BasketToolView* tools = BasketToolView::create();
    addChild(tools);
    toolView_ = tools;
    DrawLineView* line = DrawLineView::create();
    addChild(line);
    lineView_ = line;
}

void BasketView::onEnter() {
    NuboBaseView::onEnter();
    // The hint runs between world positions, which are only right once the view hangs under
    // the (possibly lifted) main layer.
    if (!hintShown_) {
        // Entering the view again must not add a second hint; the hints for later parts come from
        // onPartWoven().
        hintShown_ = true;
        addMuTouHead();
    }
}

Node* BasketView::getSceneNode(const char* name) const {
    Node* ui = getUINode();
    Node* node = ui ? ui->getChildByName(name) : nullptr;
    if (!node) {
        MissingLookups::report(MissingLookups::Kind::Node, name);
    }
    return node;
}

const BasketPart* BasketView::currentPart() const {
    // Part 1 is kParts[0]. After the handle basketPart_ is 5 and this gives nullptr, which makes
    // addMuTou(), addTiShi() and the touch handlers do nothing more for weaving.
    if (basketPart_ < 1 || basketPart_ > kPartCount) {
        return nullptr;
    }
    return &kParts[static_cast<std::size_t>(basketPart_ - 1)];
}

Node* BasketView::getBuWei() const {
    const BasketPart* part = currentPart();
    return part ? getSceneNode(part->partName) : nullptr;
}

Node* BasketView::getBuWeiTiShi() const {
    const BasketPart* part = currentPart();
    return part ? getSceneNode(part->hintName) : nullptr;
}

std::vector<Node*> BasketView::groupChildren(const char* name) const {
    // Unlike getSceneNode(), a missing group is not reported here; it gives an empty list, over
    // which the callers' loops simply do nothing.
    Node* ui = getUINode();
    Node* group = ui ? ui->getChildByName(name) : nullptr;
    return group ? group->getChildren() : std::vector<Node*>{};
}

void BasketView::addMuTouHead() {
    BasketToolView* tools = toolView_.get();
    Node* muTou = getSceneNode(kMuTouName);
    Node* strip = tools ? tools->getWoodStrip() : nullptr;
    // After the handle no strip is wanted any more, so the shelf gets no further hint.
    if (basketPart_ > kPartCount || !muTou || !strip) {
        return;
    }
    NuboHeadManager::getInstance().addMoveHead(strip, muTou, "");
}

float BasketView::authoredScale(Node* stake) const {
    for (const auto& [node, scale] : stakeScales_) {
        if (node.get() == stake) {
            return scale;
        }
    }
    // A stake that was not recorded in onRun() keeps the scale it has now.
    return stake->getScale();
}

void BasketView::resetStake(Node* stake) {
    // This also drops a delayed pop still waiting from an earlier strip, which would otherwise
    // show the stake at the wrong moment.
    stake->stopAllActions();
    stake->setScale(authoredScale(stake));
    stake->setVisible(false);
}

void BasketView::addMuTou() {
    Node* group = getBuWeiTiShi();
    if (!group) {
        return;
    }
    if (Node* muTou = getSceneNode(kMuTouName)) {
        muTou->setOpacity(kOnOpacity);
    }
    group->setVisible(true);
    // A strip may be dropped on a half-traced part, so everything the earlier attempt left showing
    // is cleared first. Targets need no scale reset, since the pulse scales them to fixed values.
    for (Node* child : group->getChildren()) {
        if (isNamed(child, kSegmentName) || isNamed(child, kTargetName)) {
            child->stopAllActions();
            child->setVisible(false);
        } else if (isNamed(child, kStakeName)) {
            resetStake(child);
            auto pop = [stake = WeakPtr<Node>(child)] {
                if (Node* node = stake.get()) {
                    node->setVisible(true);
                    NuboEffectManager::getInstance().playToBigToSmallDouble(node);
                }
            };
            // The tag sets the order: stake 1 has no delay and pops within this call, stake 2
            // follows after 0.3 seconds, stake 4 after 0.9.
            float delay = static_cast<float>(child->getTag() - 1) * kStakeDelay;
            if (delay <= 0) {
                pop();
            } else {
                child->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(pop)));
            }
        }
    }
    addTiShi(1);
}

void BasketView::startPulse(Node* target) {
    // Without this a target called up twice would run two pulses that pull at the same scale.
    target->stopAllActions();
    target->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(kPulseStepDuration, kPulseLow),
                                               ScaleTo::create(kPulseStepDuration, kPulseHigh))));
}

void BasketView::addTiShi(int n) {
    const BasketPart* part = currentPart();
    if (!part) {
        return;
    }
    for (Node* child : groupChildren(part->hintName)) {
        // Targets, stakes and segments share the same tag numbers, so the tag alone is not enough
        // and the name is tested as well.
        if (child->getTag() != n) {
            continue;
        }
        if (isNamed(child, kTargetName)) {
            child->setVisible(true);
            startPulse(child);
        } else if (isNamed(child, kStakeName)) {
            // A quick finger can get here before the stake's delayed pop has run, so the stake is
            // shown without waiting for it.
            child->setVisible(true);
        }
    }
}

bool BasketView::onTouchBegan(Touch* touch, Event*) {
    Node* group = getBuWeiTiShi();
    // The group is hidden until a strip is dropped and again once the part is woven, so there is
    // nothing to trace at those times.
    if (!group || !group->isVisible()) {
        return false;
    }
    Vec2 location = touch->getLocation();
    if (DrawLineView* line = lineView_.get()) {
        line->onDrawBegin(line->convertToNodeSpace(location));
    }
    // The trail is found by name in onTouchMoved(), so an older one has to go before the new one
    // is added.
    removeChildByName(kTrailParticleName);
    ParticleSystem* trail = ParticleSystem::create(kTrailParticleFile);
    trail->setName(kTrailParticleName);
    trail->setScale(NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    trail->setPosition(convertToNodeSpace(location));
    addChild(trail);
    return true;
}

void BasketView::onTouchMoved(Touch* touch, Event*) {
    Vec2 location = touch->getLocation();
    if (Node* trail = getChildByName(kTrailParticleName)) {
        trail->setPosition(convertToNodeSpace(location));
    }
    // Checked again on each move because onPartWoven() can hide the group while the finger is
    // still down. The trail goes on following, but no line is drawn.
    Node* group = getBuWeiTiShi();
    if (!group || !group->isVisible()) {
        return;
    }
    if (DrawLineView* line = lineView_.get()) {
        float scale = NuboScreenManager::getInstance().getScreenSmallScale680_1024();
        // The cast drops the fraction: a screen scale of 0.5 gives 2.5 and so a width of 2.
        line->addDraw(line->convertToNodeSpace(location), static_cast<int>(scale * kLineWidth),
                      kLineColour);
    }
    onTargetsMoved(location);
}

void BasketView::onTouchEnded(Touch*, Event*) {
    // Lifting the finger clears only the trail and the line. Segments already shown stay and the
    // next target keeps pulsing, so tracing can go on with a new touch.
    removeChildByName(kTrailParticleName);
    if (DrawLineView* line = lineView_.get()) {
        line->removeDraw();
    }
}

void BasketView::onTargetsMoved(Vec2 location) {
    const BasketPart* part = currentPart();
    if (!part) {
        return;
    }
    for (Node* child : groupChildren(part->hintName)) {
        // The hit test ignores hidden nodes and only the target called up by addTiShi() is
        // visible, which is what forces the targets to be reached in order.
        if (isNamed(child, kTargetName) && getIsClickNode(child, location)) {
            // One target a move: the next target may lie under the same point.
            onTargetReached(child);
            return;
        }
    }
}

void BasketView::onTargetReached(Node* target) {
    const BasketPart* part = currentPart();
    if (DrawLineView* line = lineView_.get()) {
        line->removeDraw();
    }
    target->stopAllActions();
    target->setVisible(false);
    int tag = target->getTag();

    std::vector<Node*> children = groupChildren(part->hintName);
    auto isSegment = [](Node* node) { return node->getName() == kSegmentName; };
    bool started = std::any_of(children.begin(), children.end(),
                               [&](Node* n) { return isSegment(n) && n->isVisible(); });
    // Target 1 reached with nothing woven yet starts the path: no segment leads into it. A
    // closed path reaches it again at the end, which draws the segment tagged 0.
    if (started || tag != 1) {
        // Segment n leads into target n + 1. On the closed bottom with 4 targets, reaching 1 shows
        // nothing, 2, 3 and 4 show segments 1, 2 and 3, and reaching 1 again shows segment 0. On
        // the handle, target 2 shows segment 1, which already completes it.
        for (Node* child : children) {
            if (isSegment(child) && child->getTag() + 1 == tag) {
                child->setVisible(true);
            }
        }
    }
    bool woven = std::all_of(children.begin(), children.end(),
                             [&](Node* n) { return !isSegment(n) || n->isVisible(); });
    if (woven) {
        onPartWoven();
        return;
    }
    if (int next = part->nextTarget(tag)) {
        addTiShi(next);
    }
}

void BasketView::onPartWoven() {
    const BasketPart* part = currentPart();
    NuboEffectManager& effects = NuboEffectManager::getInstance();
    if (Node* group = getBuWeiTiShi()) {
        group->setVisible(false);
    }
    if (Node* node = getBuWei()) {
        node->setVisible(true);
        // getBuWei() gives a node only when there is a current part, so part is not null here.
        if (part->turnsWhenDone) {
            effects.PlayRotation(node);
        }
        effects.playToSmallToBig(node);
        effects.addDressUpPar(node);
    }
    if (Node* muTou = getSceneNode(kMuTouName)) {
        muTou->setOpacity(kOffOpacity);
    }
    Log::print(kLogPartDone, basketPart_);
    // The lookups above depend on the old number, so it advances only after them. addMuTouHead()
    // has to come after it, to see whether a part is left.
    ++basketPart_;
    addMuTouHead();
}

ContentNeeds BasketView::contentNeeds() {
    LayoutNeed layout{.file = kLayoutFile};
    layout.nodes.push_back({kMuTouName, LayoutNodeNeed::kAnyTag, true});
    layout.nodes.push_back({kBuName, LayoutNodeNeed::kAnyTag, true});
    // For the closed bottom this asks for targets and stakes 1 to 4 and segments 0 to 3; for the
    // open handle, targets and stakes 1 and 2 and the single segment 1.
    for (const BasketPart& part : kParts) {
        std::string group = part.hintName;
        layout.nodes.push_back({part.partName});
        layout.nodes.push_back({group});
        for (int tag = 1; tag <= part.targetCount; ++tag) {
            layout.nodes.push_back({group + "/" + kTargetName, tag, true});
            layout.nodes.push_back({group + "/" + kStakeName, tag});
        }
        // A closed path's last segment, tagged 0, leads back into target 1.
        for (int tag = part.closed ? 0 : 1; tag < part.targetCount; ++tag) {
            layout.nodes.push_back({group + "/" + kSegmentName, tag});
        }
    }
    return {.owner = "BasketView",
            .layouts = {{.file = kBackgroundFile}, layout},
            .particles = {kTrailParticleFile}};
}

}  // namespace nubo
