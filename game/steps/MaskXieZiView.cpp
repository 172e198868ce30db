/*
 * Lets the player tie the shoelaces by tracing rows of dots with a finger. Each move extends the
 * drawn line and offers the finger's position to every lace, which lights its dots in order and
 * shows the tied lace once all are lit. Progress is kept in the dots' opacity and the laces'
 * visibility, so it survives lifting the finger. When the finger lifts with both laces tied, the
 * parent scene is told and the pop-up is removed.
 */
#include "game/steps/MaskXieZiView.h"

#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/steps/MaskView.h"
#include "game/steps/StepNodes.h"
#include "game/toolkit/DrawLineView.h"
#include "game/toolkit/NuboHeadManager.h"

namespace nubo {

void MaskXieZiView::onRun() {
    addGrayLayer();
    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_SMALL);
    setUINode(ui);
    addChild(ui);
    for (const Lace& lace : kLaces) {
        StepNodes::show(shoeNode(lace.lace), false);
        if (Node* dots = shoeNode(lace.dots)) {
            for (Node* dot : dots->getChildren()) {
                // Unlit dots must stay at opacity 1 or below, because traceLace reads a dot of 2
                // or more as already lit.
                dot->setOpacity(kUnlitOpacity);
            }
        }
    }
    // The path is read when the hint starts, once the pop-up is on the scene: read now, the
    // points would miss the lift the banner gives the main layer.
    runAction(Sequence::create(DelayTime::create(kHintDelay),
                               CallFunc::create([this] { showTracingHint(); })));
    DrawLineView* line = DrawLineView::create();
    lineView_ = line;
    addChild(line);
}

Node* MaskXieZiView::shoeNode(const char* name) const {
    return StepNodes::find(getUINode(), {kShoes, name});
}

// The hint follows the left lace only, visiting the dots in child order, the same order in which
// traceLace expects them. World positions are used because the hint gets bare points and no node
// to relate them to.
void MaskXieZiView::showTracingHint() {
    Node* dots = shoeNode(kLeftDots);
    if (!dots || dots->getChildren().empty()) {
        return;
    }
    std::vector<Vec2> path;
    for (Node* dot : dots->getChildren()) {
        path.push_back(StepNodes::worldPosition(dot));
    }
    NuboHeadManager::getInstance().addMoveHead(path);
}

bool MaskXieZiView::onTouchBegan(Touch* touch, Event*) {
    // Once the pop-up is closing, a new stroke is refused.
    if (getIsClose()) {
        return false;
    }
    const Vec2 point = touch->getLocation();
    if (DrawLineView* line = getLineView()) {
        line->onDrawBegin(line->convertToNodeSpace(point));
    }
    NuboHeadManager::getInstance().removeMoveHead(MOVE_HEAD_REMOVE);
    // Moves and the end of the touch find the sparkle by name, so one left from an earlier touch
    // is removed before another takes the same name.
    removeChildByName(kParticleName);
    ParticleSystem* sparkle = ParticleSystem::create(kParticleFile);
    sparkle->setPosition(convertToNodeSpace(point));
    sparkle->setScale(NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    addChild(sparkle, 0, kParticleName);
    return true;
}

void MaskXieZiView::onTouchMoved(Touch* touch, Event*) {
    const Vec2 point = touch->getLocation();
    if (Node* sparkle = getChildByName(kParticleName)) {
        sparkle->setPosition(convertToNodeSpace(point));
    }
    if (DrawLineView* line = getLineView()) {
        const float scale = NuboScreenManager::getInstance().getScreenSmallScale680_1024();
        line->addDraw(line->convertToNodeSpace(point), static_cast<int>(scale * kLineWidth),
                      kLineColour);
    }
    for (const Lace& lace : kLaces) {
        traceLace(lace, point);
    }
}

// Lights at most one dot per call and ties the lace when none is left unlit. A lace that is
// already visible is finished and is skipped.
void MaskXieZiView::traceLace(const Lace& lace, Vec2 point) {
    Node* tied = shoeNode(lace.lace);
    Node* dots = shoeNode(lace.dots);
    if (!tied || !dots || tied->isVisible()) {
        return;
    }
    for (Node* dot : dots->getChildren()) {
        if (dot->getOpacity() < 2) {
            if (getIsClickNodeRect(dot, point, kDotReach)) {
                dot->setOpacity(kLitOpacity);
            }
            // Stops at the first unlit dot whether or not the finger reached it, which forces the
            // order. With the first of three dots lit, a finger on the third changes nothing until
            // the second has been lit.
            break;
        }
    }
    for (Node* dot : dots->getChildren()) {
        if (dot->getOpacity() <= 1) {
            return;
        }
    }
    if (DrawLineView* line = getLineView()) {
        // Clears the stroke drawn so far, so it does not lie over the tied lace while the finger
        // is still down.
        line->removeDraw();
    }
    dots->setVisible(false);
    StepNodes::show(shoeNode(lace.hint), false);
    tied->setVisible(true);
    NuboEffectManager::getInstance().addDressUpPar(tied);
}

// A lace whose node is not found counts as not done, so the pop-up then does not finish.
bool MaskXieZiView::isLaceDone(const Lace& lace) const {
    Node* tied = shoeNode(lace.lace);
    return tied && tied->isVisible();
}

void MaskXieZiView::onTouchEnded(Touch*, Event*) {
    removeChildByName(kParticleName);
    if (DrawLineView* line = getLineView()) {
        line->removeDraw();
    }
    // Checked when the finger lifts, not when the last dot lights, so the pop-up never vanishes in
    // the middle of a stroke. Only the first two entries of kLaces are asked; a further one would
    // be traced but not waited for.
    if (!isLaceDone(kLaces[0]) || !isLaceDone(kLaces[1])) {
        return;
    }
    if (auto* scene = dynamic_cast<MaskView*>(getParent())) {
        scene->addXieDai();
        // Comes last because it takes this view off the scene; the laces on the figure are shown
        // before that.
        scene->removeSUINode(this, ADD_UI_POP, nullptr);
    }
}

ContentNeeds MaskXieZiView::contentNeeds() {
    LayoutNeed layout{kLayoutFile, {}};
    // Reads the same table as the tracing code, so a renamed lace, dot row or hint is checked
    // under its new name without a change here.
    for (const Lace& lace : kLaces) {
        for (const char* name : {lace.lace, lace.dots, lace.hint}) {
            layout.nodes.push_back(
                {StepNodes::path({kShoes, name}), LayoutNodeNeed::kAnyTag, false});
        }
    }
    ContentNeeds needs;
    needs.owner = "MaskXieZiView";
    needs.layouts.push_back(std::move(layout));
    needs.pictures = {kGrayLayerFile};
    needs.particles = {kParticleFile};
    return needs;
}

}  // namespace nubo
