/*
 * Celebrates the pending trophy and then moves the game to the trophy room. show puts the view on
 * the effect layer, and onRun loads the layout, starts the trophy's growth and the hidden glow's
 * spin, and sets the timer that ends it all in leadToTrophyRoom. The trophy to show comes from the
 * trophy manager's pending id, matched against node tags.
 */
#include "game/dressup/TrophyOpenView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/particles/ParticleSystem.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

// The false result reaches getIsNewOpenTrophy when this serves as its hook, and lets the scene
// switch go ahead.
bool TrophyOpenView::show() {
    TrophyOpenView* view = create();
    if (view == nullptr) {
        return false;
    }
    NuboEffectLayer::getInstance()->addChild(view);
    return true;
}

void TrophyOpenView::onRun() {
    addGrayLayer();
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_SMALL);
    setUINode(layout);
    addChild(layout);
    // Has to run before the pending id is set to 0 below: no trophy has tag 0, so all of them
    // would be hidden.
    onJiangBei();
    // The pop-up has celebrated the trophy; the room greets it once more when it opens.
    TrophyManager::getInstance().setNewOpenTrophy(0);
    if (Node* glow = layout->getChildByName(kGlowName)) {
        spinGlow(glow);
    }
    runAction(Sequence::create(DelayTime::create(kShowDuration),
                               CallFunc::create([this] { leadToTrophyRoom(); })));
    NuboSoundManager::getInstance().onPlayEffect(kCheerSound);
}

void TrophyOpenView::onJiangBei() {
    Node* layout = getUINode();
    const int newest = TrophyManager::getInstance().getNewOpenTrophy();
    // Weak, because the glow may be absent from the layout or gone by the time the trophy has
    // grown; the callback checks before using it.
    WeakPtr<Node> glow(layout->getChildByName(kGlowName));
    for (Node* trophy : layout->getChildren()) {
        if (trophy->getName() != kTrophyName) {
            continue;
        }
        if (trophy->getTag() != newest) {
            trophy->setVisible(false);
            continue;
        }
        trophy->setVisible(true);
        NuboSoundManager::getInstance().onPlayEffect(kTrophySound);
        ParticleSystem* petals = ParticleSystem::create(kPetalParticle);
        petals->setPosition(trophy->getPosition());
        layout->addChild(petals);
        // Starts from nothing and reaches full size after 0.5 seconds. The glow appears only then
        // and swings between scales 1.2 and 0.8, which leaves it about 3.5 of the pop-up's 4
        // seconds.
        trophy->setScale(0);
        trophy->runAction(Sequence::create(
            EaseBackOut::create(ScaleTo::create(kGrowDuration, 1.0f)), CallFunc::create([glow] {
                Node* shown = glow.get();
                if (shown == nullptr) {
                    return;
                }
                shown->setVisible(true);
                shown->runAction(RepeatForever::create(Sequence::create(
                    EaseBackOut::create(ScaleTo::create(kPulseDuration, kPulseBig)),
                    EaseBackOut::create(ScaleTo::create(kPulseDuration, kPulseSmall)))));
            })));
    }
}

// The spin starts while the glow is still hidden, and onJiangBei's callback reveals it. A full
// turn is two halves of one second each, and the rotation returns to 0 so that each round begins
// at the same angle.
void TrophyOpenView::spinGlow(Node* glow) {
    glow->setVisible(false);
    glow->runAction(RepeatForever::create(Sequence::create(
        RotateTo::create(kHalfSpinDuration, 180), RotateTo::create(kHalfSpinDuration, 360),
        CallFunc::create([glow] { glow->setRotation(0); }))));
}

// Runs from this view's own action, and removal may drop the last reference to it. The local
// RefPtr keeps the view alive until the function returns.
void TrophyOpenView::leadToTrophyRoom() {
    // The switch clears the effect layer this pop-up sits in, so it leaves on its own first.
    RefPtr<TrophyOpenView> self(this);
    removeFromParent();
    NuboScreenManager::getInstance().changeScene(CS_TROPHY, false);
}

bool TrophyOpenView::onTouchBegan(Touch*, Event*) {
    return true;
}

ContentNeeds TrophyOpenView::contentNeeds() {
    ContentNeeds needs{.owner = "TrophyOpenView",
                       .layouts = {{kLayoutFile, {{kGlowName}}}},
                       .pictures = {kGrayLayerFile},
                       .particles = {kPetalParticle},
                       .sounds = {kTrophySound, kCheerSound}};
    // One node for each trophy id, since onJiangBei picks by tag. Index 0 is the single layout
    // declared above.
    for (int id = 1; id <= TrophyManager::kTrophyCount; ++id) {
        needs.layouts[0].nodes.push_back({kTrophyName, id, false});
    }
    return needs;
}

}  // namespace nubo
