/*
 * Lets a sprite copy in the effect layer stand in for a node while a finger drags it. The drop
 * node must be set before onDropBegin, which makes the copy; onDropMove keeps it under the finger,
 * and onDropEnd calls the overridable hook that by default flies it home. onFlyBackDone then
 * settles the source and clears both references, ready for the next drag. The nodes are held
 * weakly, so the steps check that they still exist.
 */
#include "game/toolkit/NuboDropView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

// An override has to call onRemoveDropView or remove the copy in its own way, since onDropEnd
// itself takes away only the streak.
void NuboDropView::onDropEndCallBack(Touch*) {
    onRemoveDropView(DROP_NODE_SHOW);
}

void NuboDropView::onDropBegin(Touch* touch, const std::string& fileName, bool dropNodeVisible,
                               bool withStreak) {
    Node* source = getDropNode();
    // The refusals come before the sound and the hiding, so a drag that cannot start leaves the
    // source as it was.
    if (!touch || !source) {
        Log::print("%s", kLogNoDropNode);
        return;
    }
    auto* sourceSprite = dynamic_cast<Sprite*>(source);
    if (fileName.empty() && !sourceSprite) {
        Log::print("%s", kLogNoPicture);
        return;
    }
    NuboSoundManager::getInstance().onPlayEffect(kPickUpSound);
    source->setVisible(dropNodeVisible);
    if (!dropNodeVisible) {
        setShadowsVisible(source, false);
    }

    Sprite* copy;
    if (fileName.empty()) {
        copy = Sprite::createWithTexture(sourceSprite->getTexture());
        // The rect limits the copy to the part of the texture the source shows, which matters when
        // several pictures share one texture.
        copy->setTextureRect(sourceSprite->getTextureRect());
    } else {
        copy = Sprite::create(fileName);
    }
    NuboEffectLayer* effects = NuboEffectLayer::getInstance();
    effects->addChild(copy, kDropViewZOrder, NuboEffectLayer::kDropViewName);
    float smallScale = NuboScreenManager::getInstance().getScreenSmallScale680_1024();
    copy->setScale(smallScale);
    copy->setPosition(effects->convertToNodeSpace(touch->getLocation()));
    setDropingView(copy);

    removeStreak();
    if (withStreak) {
        // The stroke shrinks with the copy: at a small scale of 0.5 it is 10 * 0.5 = 5 wide.
        MotionStreak* streak =
            MotionStreak::create(kStreakFade, kStreakMinSegment, kStreakStroke * smallScale,
                                 Color3B::white(), kStreakFile);
        streak->setPosition(copy->getPosition());
        effects->addChild(streak);
        streak_ = streak;
    }
}

void NuboDropView::onDropMove(Touch* touch) {
    Sprite* copy = getDropingView();
    if (!touch || !copy || !copy->getParent()) {
        Log::print("%s", kLogNoCopy);
        return;
    }
    copy->setPosition(copy->getParent()->convertToNodeSpace(touch->getLocation()));
    if (MotionStreak* streak = getStreak()) {
        // The streak and the copy are both children of the effect layer, so the position carries
        // over without conversion.
        streak->setPosition(copy->getPosition());
    }
}

// The copy may outlive this call: with the default hook it is still flying for 0.3 s after the
// streak has gone.
void NuboDropView::onDropEnd(Touch* touch) {
    onDropEndCallBack(touch);
    removeStreak();
}

void NuboDropView::onRemoveDropView(DROP_NODE_VISIBLE visible) {
    Sprite* copy = getDropingView();
    if (!copy || !copy->getParent()) {
        Log::print("%s", kLogNoCopy);
        return;
    }
    Node* source = getDropNode();
    if (!source || !source->getParent()) {
        // The source left the scene while it was dragged: there is nothing to fly back to.
        copy->removeFromParent();
        setDropingView(nullptr);
        setDropNode(nullptr);
        return;
    }
    // A position is relative to the node's own parent, so it goes through world space to reach the
    // space of the copy's parent. The target is computed once; a source that moves during the
    // flight is not followed.
    Vec2 world = source->getParent()->convertToWorldSpace(source->getPosition());
    Vec2 target = copy->getParent()->convertToNodeSpace(world);
    WeakPtr<NuboDropView> self(this);
    WeakPtr<Sprite> weakCopy(copy);
    copy->runAction(Sequence::create(MoveTo::create(kFlyBackDuration, target),
                                     CallFunc::create([self, weakCopy, visible] {
                                         // The copy belongs to the effect layer, so it goes even
                                         // when this view has gone in the meantime.
                                         if (Sprite* flown = weakCopy.get()) {
                                             flown->removeFromParent();
                                         }
                                         if (NuboDropView* view = self.get()) {
                                             view->onFlyBackDone(visible);
                                         }
                                     })));
}

// Hiding leaves the shadows alone, while showing brings them back with the source. The drop node
// is cleared last because the lines above still need it.
void NuboDropView::onFlyBackDone(DROP_NODE_VISIBLE visible) {
    setDropingView(nullptr);
    if (Node* source = getDropNode()) {
        if (visible == DROP_NODE_SHOW) {
            source->setVisible(true);
            setShadowsVisible(source, true);
        } else if (visible == DROP_NODE_HIDE) {
            source->setVisible(false);
        }
    }
    setDropNode(nullptr);
}

void NuboDropView::removeStreak() {
    if (MotionStreak* streak = getStreak()) {
        streak->removeFromParent();
    }
    streak_ = nullptr;
}

// The tag ties a shadow to its node, so siblings with equal tags share their shadows. A null node
// or one without a parent gives an empty list.
std::vector<Node*> NuboDropView::getShadows(Node* node) {
    std::vector<Node*> shadows;
    Node* parent = node ? node->getParent() : nullptr;
    if (!parent) {
        return shadows;
    }
    for (Node* sibling : parent->getChildren()) {
        if (sibling != node && sibling->getName() == kShadowName &&
            sibling->getTag() == node->getTag()) {
            shadows.push_back(sibling);
        }
    }
    return shadows;
}

void NuboDropView::setShadowsVisible(Node* node, bool visible) {
    for (Node* shadow : getShadows(node)) {
        shadow->setVisible(visible);
    }
}

ContentNeeds NuboDropView::contentNeeds() {
    return {.owner = "NuboDropView", .pictures = {kStreakFile}, .sounds = {kPickUpSound}};
}

}  // namespace nubo
