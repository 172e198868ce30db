/*
 * Builds the scene once in onRun, then changes it by looking up layout nodes by name and switching
 * their visibility or opacity, so much of the step's progress lives in the nodes themselves. The
 * layout must be set before the first lookup, because getSceneNode searches below the UI node. The
 * toy is played through the touch handlers: a press picks it, moves carry it, and reaching the
 * visible box starts a delayed swap that also marks the tool on the shelf. Both slides of the box
 * share one remembered position.
 */
#include "game/steps/MaskView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/steps/MaskToolView.h"
#include "game/steps/StepNodes.h"
#include "game/toolkit/NuboDragonBonesManager.h"
#include "game/toolkit/NuboHeadManager.h"

namespace nubo {
void MaskView::onRun() {
    Node* background = NuboReaderManager::addBackground(*this, kBackgroundFile);
    Node* curtain = NuboDragonBonesManager::getActionNodeFromDragonBones(
        kCurtainSkeletonFile, kCurtainAtlasFile, ALIGN_NONE, SCALE_NONE, -1);
    curtain->setPosition(kCurtainPosition);
    background->addChild(curtain);

    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_SMALL);
    setUINode(ui);
    addChild(ui);

    MaskToolView* shelf = MaskToolView::create();
    toolView_ = shelf;
    addChild(shelf);

    setStartState();
    onEye();
    NuboButtonLayer::getInstance()->onNextVisible(false);
}

Node* MaskView::getSceneNode(std::initializer_list<std::string_view> path) const {
    return StepNodes::find(getUINode(), path);
}

// The clothes, shoes and wet spots go to opacity 1 so that a finger can still hit them. The toy
// box is truly hidden instead, so the hit test in onTouchMoved cannot find it until addWanJuXiang
// shows it.
void MaskView::setStartState() {
    StepNodes::show(getSceneNode({kQuanShen}), false);
    StepNodes::show(getSceneNode({kBanShen}), true);
    resetHair();
    // In her bathrobe and barefoot.
    StepNodes::setOpacity(getSceneNode({kQuanShen, kRen, kYiFu}), kOffOpacity);
    StepNodes::setOpacity(getSceneNode({kQuanShen, kXie}), kOffOpacity);
    StepNodes::show(getSceneNode({kQuanShen, kXie, kXieDai}), false);
    StepNodes::show(getSceneNode({kQuanShen, kWanJuHe}), false);
    StepNodes::show(getSceneNode({kQuanShen, kWanJuHe, kWanJu}), false);
    if (Node* spots = getSceneNode({kBanShen, kFaShi})) {
        for (Node* spot : spots->getChildren()) {
            spot->setOpacity(kOffOpacity);
        }
    }
    // Must be read before a slide moves the box, since both slides are computed from this stored
    // place and not from where the box happens to be.
    if (Node* box = getSceneNode({kQuanShen, kWanJuHe})) {
        toyBoxPlace_ = box->getPosition();
    }
}

// Wet and dry hair are separate layers swapped by opacity: the wet ones go to 1, the dry and
// tangled ones to 255. The values are set outright, so it does not matter how far an earlier
// wetting or drying had got.
void MaskView::resetHair() {
    for (const char* wet : {kTouFaHouShi, kTouFaQianShi}) {
        StepNodes::setOpacity(getSceneNode({kBanShen, wet}), kOffOpacity);
    }
    for (const char* dry : {kTouFaHou, kTouFaQian, kLuanFa, kLuanFa2}) {
        StepNodes::setOpacity(getSceneNode({kBanShen, dry}), kOnOpacity);
    }
}

void MaskView::onEye() {
    blink(getSceneNode({kBanShen, kFace, kYanPi}), getSceneNode({kBanShen, kFace, kYanJing}));
    // The whole figure gives no eyes node, so here a blink only shows and hides the lids.
    blink(getSceneNode({kQuanShen, kRen, kYanPi}), nullptr);
}

// Runs one endless sequence on the lids: wait 1.8 s, shut, wait 0.1 s, open. Without lids there is
// nothing to run it on, so the figure does not blink. The callbacks hold weak pointers, so the
// repeating action does not keep the nodes it changes alive.
void MaskView::blink(Node* eyelids, Node* eyes) {
    if (!eyelids) {
        return;
    }
    eyelids->setVisible(false);
    WeakPtr<Node> weakEyes(eyes);
    WeakPtr<Node> weakLids(eyelids);
    auto shut = [weakLids, weakEyes] {
        StepNodes::show(weakLids.get(), true);
        StepNodes::show(weakEyes.get(), false);
    };
    auto open = [this, weakLids, weakEyes] {
        // While onCloseEye(true) is in force the opening half is skipped; otherwise the next blink
        // would open the eyes again within 1.9 s. The sequence itself keeps running, so blinking
        // resumes by itself after onCloseEye(false).
        if (!isCloseEye_) {
            StepNodes::show(weakLids.get(), false);
            StepNodes::show(weakEyes.get(), true);
        }
    };
    eyelids->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kBlinkInterval), CallFunc::create(shut),
                         DelayTime::create(kBlinkDuration), CallFunc::create(open))));
}

// Changes the nodes at once instead of waiting for the next blink, and sets the flag that makes
// the blink leave the lids shut.
void MaskView::onCloseEye(bool close) {
    StepNodes::show(getSceneNode({kBanShen, kFace, kYanPi}), close);
    StepNodes::show(getSceneNode({kBanShen, kFace, kYanJing}), !close);
    StepNodes::show(getSceneNode({kQuanShen, kRen, kYanPi}), close);
    isCloseEye_ = close;
}

void MaskView::addShiMaoJin() {
    // Set before the nodes are looked up, so the towel counts as wet even when the hint cannot be
    // shown.
    isWetTowel_ = true;
    MaskToolView* shelf = getToolView();
    Node* towel = shelf ? shelf->getShelfNode({MaskToolView::kToolName, MaskToolView::kTowelPage,
                                               MaskToolView::kTowel})
                        : nullptr;
    Node* dirt = getSceneNode({kQuanShen, kZangWu});
    if (towel && dirt) {
        NuboHeadManager::getInstance().addMoveHead(towel, dirt, "");
    }
}

void MaskView::addWanJuXiang() {
    Node* toy = getSceneNode({kQuanShen, kWanJu});
    Node* box = getSceneNode({kQuanShen, kWanJuHe});
    // A hidden toy is already in the box, so a later click on the tool must not bring the box
    // back.
    if (!toy || !box || !toy->isVisible()) {
        return;
    }
    // The box always slides from its authored place, so a second click while it slides in does
    // not leave it off its place.
    box->stopAllActions();
    box->setVisible(true);
    // Starts 680 to the right of the authored place; the move below brings it back there in 0.5 s.
    box->setPosition(toyBoxPlace_ + Vec2{kToyBoxSlide, 0});
    WeakPtr<Node> weakToy(toy);
    WeakPtr<Node> weakBox(box);
    // The hint is added only after the slide, when the box stands at its final place. Half a
    // second passes in between, so both nodes are checked again through weak pointers.
    box->runAction(Sequence::create(
        EaseBackOut::create(MoveTo::create(kToyBoxSlideDuration, toyBoxPlace_)),
        CallFunc::create([weakToy, weakBox] {
            if (weakToy && weakBox) {
                NuboHeadManager::getInstance().addMoveHead(weakToy.get(), weakBox.get(), "");
            }
        })));
}

// Stopping the actions first ends a slide-in that is still running, together with its pending
// hint, so two moves do not fight over the box. The box ends 680 to the right of its place and is
// not hidden.
void MaskView::removeWanJuXiang() {
    if (Node* box = getSceneNode({kQuanShen, kWanJuHe})) {
        box->stopAllActions();
        box->runAction(EaseBackIn::create(
            MoveTo::create(kToyBoxSlideDuration, toyBoxPlace_ + Vec2{kToyBoxSlide, 0})));
    }
}

void MaskView::addXieDai() {
    StepNodes::show(getSceneNode({kQuanShen, kXie, kXieDai}), true);
}

// Only a press on the toy is accepted. The remembered node is cleared first, so a press that
// misses leaves nothing from an earlier drag for onTouchMoved to carry.
bool MaskView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* toy = getSceneNode({kQuanShen, kWanJu});
    if (!getIsClickNode(toy, touch->getLocation())) {
        return false;
    }
    setClickNode(toy);
    NuboHeadManager::getInstance().removeMoveHead(MOVE_HEAD_REMOVE);
    return true;
}

void MaskView::onTouchMoved(Touch* touch, Event*) {
    Node* toy = getClickNode();
    if (!toy || !toy->getParent()) {
        return;
    }
    // The touch is in world coordinates while a position is relative to the parent, hence the
    // conversion.
    toy->setPosition(toy->getParent()->convertToNodeSpace(touch->getLocation()));
    if (!toy->isVisible() ||
        !getIsClickNode(getSceneNode({kQuanShen, kWanJuHe}), touch->getLocation())) {
        return;
    }
    // Forgetting the toy makes further moves of this finger return at the top, so they neither
    // drag it off the box nor start the sound and the delayed call again.
    setClickNode(nullptr);
    NuboSoundManager::getInstance().onPlayEffect(kToyDropSound);
    NuboEffectManager::getInstance().PlayRotation(toy);
    // The swap waits one second so that the spin can be seen before the toy disappears.
    runAction(Sequence::create(DelayTime::create(kToyIntoBoxDelay),
                               CallFunc::create([this] { putToyIntoBox(); })));
}

// Hides the toy on the floor and shows the one that is a child of the box, so it travels out with
// the box. The hidden floor toy is also what tells addWanJuXiang that this task is finished.
void MaskView::putToyIntoBox() {
    StepNodes::show(getSceneNode({kQuanShen, kWanJu}), false);
    StepNodes::show(getSceneNode({kQuanShen, kWanJuHe, kWanJu}), true);
    removeWanJuXiang();
    if (MaskToolView* shelf = getToolView()) {
        StepNodes::show(shelf->getShelfNode({MaskToolView::kToolName, MaskToolView::kToyPage,
                                             MaskToolView::kToy, MaskToolView::kToyDoneMark}),
                        true);
    }
}

void MaskView::onTouchEnded(Touch*, Event*) {
    // A toy let go anywhere but over the box stays where it fell.
}

ContentNeeds MaskView::contentNeeds() {
    // The flag marks nodes that must answer a hit test, such as the toy and its box.
    auto node = [](std::initializer_list<std::string_view> path, bool hitTested) {
        return LayoutNodeNeed{StepNodes::path(path), LayoutNodeNeed::kAnyTag, hitTested};
    };
    ContentNeeds needs;
    needs.owner = "MaskView";
    needs.layouts.push_back({kBackgroundFile, {}});
    // Some of these paths, such as the foam and "shuiyi", are not looked up by this class itself.
    // getSceneNode is public, so check its other callers before dropping an entry.
    needs.layouts.push_back({kLayoutFile,
                             {node({kBanShen}, false),
                              node({kBanShen, kFace, kYanPi}, false),
                              node({kBanShen, kFace, kYanJing}, false),
                              node({kBanShen, kTouFaHou}, true),
                              node({kBanShen, kTouFaQian}, false),
                              node({kBanShen, kTouFaHouShi}, true),
                              node({kBanShen, kTouFaQianShi}, false),
                              node({kBanShen, kLuanFa}, false),
                              node({kBanShen, kLuanFa2}, false),
                              node({kBanShen, kPaoPao, kPaoPao}, true),
                              node({kBanShen, kFaShi}, false),
                              node({kBanShen, kFaShi, kShi}, true),
                              node({kQuanShen}, false),
                              node({kQuanShen, kRen, kYiFu}, true),
                              node({kQuanShen, kRen, kShuiYi}, false),
                              node({kQuanShen, kRen, kYanPi}, false),
                              node({kQuanShen, kXie}, true),
                              node({kQuanShen, kXie, kXieDai}, false),
                              node({kQuanShen, kZangWu}, true),
                              node({kQuanShen, kWanJu}, true),
                              node({kQuanShen, kWanJuHe}, true),
                              node({kQuanShen, kWanJuHe, kWanJu}, false)}});
    needs.sounds = {kToyDropSound};
    needs.skeletons = {{kCurtainSkeletonFile, kCurtainAtlasFile}};
    return needs;
}

}  // namespace nubo
