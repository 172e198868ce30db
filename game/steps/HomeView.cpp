/*
 * Builds the start screen and turns a press on its start button into the change to the map.
 * onRun() puts up the background and the UI, starts the blinking, title and button animations, and
 * then adds the side buttons and the notice. A touch is handled in two steps: onTouchBegan() looks
 * for the button under the finger, and onTouchEnded() acts on the click node. Once isStart_ is
 * set, later releases are ignored while onStart() plays its feedback and the delayed scene change
 * runs.
 */
#include "game/steps/HomeView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SetVisible.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/host/NuboSDKManager.h"
#include "game/promo/KeFuBtnView.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/RateUsView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"

namespace nubo {

void HomeView::onRun() {
    addChild(NuboReaderManager::getNodeFromStudio680_1024(kBgFile, ALIGN_CENTER, SCALE_BIG));
    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(kUIFile, ALIGN_CENTER, SCALE_SMALL);
    // Has to come before onEye() and onAnimate(), which find their nodes through the UI node.
    setUINode(ui);
    addChild(ui);
    // The host button is authored in but kept out of play: fully transparent, so no hit test
    // ever selects it.
    if (Node* common = ui->getChildByName(kCommonName)) {
        common->setOpacity(0);
    }
    onEye();
    onAnimate();
    addSideButtons();
    addNotice();
}

Node* HomeView::getUIChild(const char* name) const {
    return NuboNodeFinder::getChild(getUINode(), name);
}

void HomeView::addSideButtons() {
    const Director& director = Director::getInstance();
    Rect safe = director.getSafeAreaRect();
    // The height above the safe area, with y counted from the bottom: a window 1000 high with a
    // safe area of 900 starting at 40 leaves 60, and the button below is lowered by that much.
    float topInset = director.getWinSize().height - safe.size.height - safe.origin.y;
    KeFuBtnView* keFu = KeFuBtnView::create();
    keFu->setPositionY(keFu->getPositionY() - topInset);
    addChild(keFu);

    // The casts give the braced list one common element type, which the loop needs. Each button
    // keeps its own x; only its height is replaced.
    for (Node* button : {static_cast<Node*>(MoreGamesView::create()),
                         static_cast<Node*>(YinSiZhengCeShuPingView::create()),
                         static_cast<Node*>(RateUsView::create())}) {
        addChild(button);
        button->setPositionY(kSideButtonY);
    }
}

void HomeView::addNotice() {
    Sprite* notice = Sprite::create(kNoticeFile);
    notice->setScale(NuboScreenManager::getInstance().getScreenSmallScale680_1024() * kNoticeScale);
    // Anchored at the middle of its lower edge, so kNoticeY is the height of that edge whatever
    // the scale.
    notice->setAnchorPoint({0.5f, 0});
    notice->setPosition(Director::getInstance().getWinSize().width * 0.5f, kNoticeY);
    addChild(notice, 0, kNoticeName);
}

void HomeView::onEye() {
    Node* characters = getUIChild(kCharactersName);
    for (auto [name, delay] : {std::pair{kLeftEyelidName, kLeftBlinkDelay},
                               std::pair{kRightEyelidName, kRightBlinkDelay}}) {
        Node* eyelid = NuboNodeFinder::getChild(characters, name);
        if (!eyelid) {
            continue;
        }
        eyelid->setVisible(false);
        // A shown eyelid is a closed eye, so one round lasts the side's delay plus kBlinkDuration.
        // Each eyelid loops by itself, and sides with different delays do not stay in step.
        eyelid->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(delay), SetVisible::create(true),
                             DelayTime::create(kBlinkDuration), SetVisible::create(false))));
    }
}

void HomeView::onAnimate() {
    if (Node* title = getUIChild(kTitleName)) {
        // Raised first and then moved down by the same distance, so the title lands where the
        // layout put it. With a drop of 300, a title authored at 700 would start at 1000 and end
        // at 700.
        title->setPositionY(title->getPositionY() + kTitleDrop);
        title->setScale(kTitleScale);
        // A squash-and-stretch landing after the drop.
        title->runAction(Sequence::create(
            EaseBackOut::create(MoveBy::create(kTitleDropDuration, {0, -kTitleDrop})),
            ScaleTo::create(kTitleSquashDuration, kTitleScale * kTitleSquashX,
                            kTitleScale * kTitleSquashY),
            ScaleTo::create(kTitleSquashDuration, kTitleScale * kTitleStretchX,
                            kTitleScale * kTitleStretchY),
            ScaleTo::create(kTitleSquashDuration, kTitleScale)));
        // Runs beside the landing without disturbing it, since this one changes only the rotation
        // and the landing only position and scale. The middle turn covers twice the angle in twice
        // the time, which keeps the speed even, and the last one returns to 0 for the next round.
        title->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(kTitleWiggleDelay),
                             RotateTo::create(kTitleSquashDuration, -kTitleWiggleAngle),
                             RotateTo::create(kTitleSquashDuration * 2, kTitleWiggleAngle),
                             RotateTo::create(kTitleSquashDuration, 0))));
    }
    if (Node* start = getUIChild(kStartName)) {
        // The pulse waits for the pop-in: run together, it would take the scale over and the
        // button would never be seen popping in.
        start->setScale(0);
        start->runAction(Sequence::create(
            DelayTime::create(kStartPopDelay),
            EaseBackOut::create(ScaleTo::create(kStartPopDuration, 1)), CallFunc::create([start] {
                // The captured pointer holds because this callback runs as an action of the start
                // button itself.
                start->runAction(RepeatForever::create(Sequence::create(
                    EaseBackOut::create(ScaleTo::create(kStartPulseDuration, kStartPulseScale)),
                    EaseBackOut::create(ScaleTo::create(kStartPulseDuration, 1)))));
            })));
    }
}

void HomeView::onStart() {
    NuboSoundManager::getInstance().onPlayEffect(kClickSound);
    if (Node* start = getUIChild(kStartName)) {
        NuboEffectLayer::getInstance()->addParticle(kStartParticle, start);
        // Ends the endless pulse, or a pop-in not yet finished, which would fight the press effect
        // over the scale. The scale can be anywhere at that moment, so it is put back to 1 first.
        start->stopAllActions();
        start->setScale(1);
        NuboEffectManager::getInstance().playToBigToSmall(start);
    }
    // The delay runs on the view, so stopping the button's actions cannot cancel the scene change.
    runAction(Sequence::create(DelayTime::create(kStartToMapDelay), CallFunc::create([] {
                                   NuboScreenManager::getInstance().changeScene(CS_MAP, true);
                               })));
}

bool HomeView::onTouchBegan(Touch* touch, Event*) {
    // Forgets the button of the touch before, so a touch that hits nothing leaves no old press to
    // act on.
    setClickNode(nullptr);
    Node* ui = getUINode();
    for (Node* button : {getUIChild(kStartName), ui ? ui->getChildByName(kCommonName) : nullptr}) {
        if (pressIfHit(button, touch)) {
            return true;
        }
    }
    return false;
}

void HomeView::onTouchEnded(Touch*, Event*) {
    Node* pressed = getClickNode();
    if (isStart_ || !pressed) {
        return;
    }
    if (pressed->getName() == kStartName) {
        // Set before the delay begins; a second tap during it would otherwise schedule another
        // scene change.
        isStart_ = true;
        onStart();
    } else if (pressed->getName() == kCommonName) {
        NuboSDKManager::onCommon();
    }
}

ContentNeeds HomeView::contentNeeds() {
    // The eyelids are listed by their path below the characters node, which is where onEye() looks
    // for them.
    const std::string eyes = std::string(kCharactersName) + "/";
    return {.owner = "HomeView",
            .layouts = {{kBgFile, {}},
                        {kUIFile,
                         {{kTitleName},
                          {kStartName, LayoutNodeNeed::kAnyTag, true},
                          {eyes + kLeftEyelidName},
                          {eyes + kRightEyelidName}}}},
            .pictures = {kNoticeFile},
            .particles = {kStartParticle},
            .sounds = {kClickSound}};
}

}  // namespace nubo
