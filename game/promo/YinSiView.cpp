/*
 * Asks for consent before the game goes on to its logo. onRun() starts the panel's entrance, and
 * ready_ turns true at its end; from then on a touch-down alone triggers agree, disagree or the
 * policy link, without waiting for the lift. Agreeing leads through a short sequence to the scene
 * change, while the other two hand over to the host manager and leave the dialog as it is.
 */
#include "game/promo/YinSiView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {

void YinSiView::onRun() {
    NuboSoundManager::getInstance().onPlayEffect(kOpenSound);
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    if (Node* panel = NuboNodeFinder::getChild(layout, kPanelName)) {
        // The window centre is converted into the parent's space because the layout is itself
        // placed and scaled, so window coordinates would put the panel elsewhere.
        Size window = Director::getInstance().getWinSize();
        panel->setPosition(
            panel->getParent()->convertToNodeSpace({window.width / 2, window.height / 2}));
        panel->setScale(0);
        // The flag is set by the last step of the sequence, so touches stay ignored for the whole
        // 0.5 s in which the panel grows from 0 to full size.
        panel->runAction(
            Sequence::create(EaseBackOut::create(ScaleTo::create(kEntranceDuration, 1)),
                             CallFunc::create([this] { ready_ = true; })));
    } else {
        // Without a panel there is no entrance whose end could set the flag.
        ready_ = true;
    }
    NuboButtonLayer::getInstance()->setVisible(false);
}

// Returns true on every path, also when no button is hit, so the dialog claims each touch it is
// offered.
bool YinSiView::onTouchBegan(Touch* touch, Event*) {
    if (!ready_) {
        return true;
    }
    Node* panel = NuboNodeFinder::getChild(getUINode(), kPanelName);
    Vec2 point = touch->getLocation();
    if (getIsClickNode(NuboNodeFinder::getChild(panel, kAgreeName), point)) {
        onAgree(panel);
    } else if (getIsClickNode(NuboNodeFinder::getChild(panel, kDisagreeName), point)) {
        NuboSDKManager::onExit();
    } else if (getIsClickNode(NuboNodeFinder::getChild(panel, kLinkName), point)) {
        NuboSDKManager::onYinSiZhengCe();
    }
    return true;
}

// Stores the answer at once, then lets the panel run the rest: it hides itself and asks for the
// splash, and 0.2 s later the logo scene is requested. The steps run as the panel's actions, so
// the panel is hidden rather than removed; removing it could cut the sequence short before the
// scene change.
void YinSiView::onAgree(Node* panel) {
    SettingsStore::getInstance().setBoolForKey(NuboLocalManager::kYinSiAgreeKey, true);
    NuboSoundManager::getInstance().onPlayEffect(kAgreeSound);
    panel->runAction(Sequence::create(CallFunc::create([panel] {
                                          panel->setVisible(false);
                                          NuboSDKManager::showSplash();
                                      }),
                                      DelayTime::create(kLeaveDelay), CallFunc::create([] {
                                          NuboButtonLayer::getInstance()->setVisible(false);
                                          NuboScreenManager::getInstance().changeScene(CS_LOGO,
                                                                                       false);
                                      })));
}

ContentNeeds YinSiView::contentNeeds() {
    // The buttons are looked up below the panel, so their needs are paths such as "di/agree". The
    // std::string is required, as two char pointers cannot be joined with +.
    const std::string panel = std::string(kPanelName) + "/";
    return {.owner = "YinSiView",
            .layouts = {{kLayoutFile,
                         {{kPanelName},
                          {panel + kAgreeName, LayoutNodeNeed::kAnyTag, true},
                          {panel + kDisagreeName, LayoutNodeNeed::kAnyTag, true},
                          {panel + kLinkName, LayoutNodeNeed::kAnyTag, true}}}},
            .sounds = {kOpenSound, kAgreeSound}};
}

}  // namespace nubo
