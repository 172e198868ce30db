/*
 * Shows animated hands in the effect layer that hint at what to press or where to drag. A keyed
 * hint clears what is on show, builds its hand, and then lets applyKeyRule decide whether it
 * appears at once or waits hidden for the idle timer. The timer is an action on a node in the
 * running scene, so a scene change ends it and also forgets the last key. Hands are found again by
 * their names in the layer, not through stored pointers.
 */
#include "game/toolkit/NuboHeadManager.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {

// Asking for the timer node on each access notices a scene change early, so the old key is
// forgotten before a new hint is compared with it.
NuboHeadManager& NuboHeadManager::getInstance() {
    static NuboHeadManager* manager = new NuboHeadManager();
    manager->timerNode();
    return *manager;
}

Node* NuboHeadManager::timerNode() {
    if (Node* node = timerNode_.get()) {
        return node;
    }
    Node* node = create<Node>();
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        scene->addChild(node);
    } else {
        Log::print("NuboHeadManager: no running scene for the idle timer");
    }
    // The pointer is weak, so it is the scene's child list that keeps the node alive and its end
    // that makes this pointer null.
    timerNode_ = node;
    lastHintKey_.clear();
    return node;
}

// The anchor is the spot of the picture, as a fraction of its size, that sits on the target: {0,
// 1} for the moving hand is its top left corner.
Sprite* NuboHeadManager::createHand(const char* file, const char* name, Vec2 anchor) {
    Sprite* hand = Sprite::create(file);
    hand->setName(name);
    hand->setAnchorPoint(anchor);
    hand->setScale(NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    return hand;
}

Vec2 NuboHeadManager::worldPosition(Node* node) {
    Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The node's position marks its anchor, so the anchor's share of the scaled size is taken off
// first. A node at (100,100) with anchor (0.5,0.5) and scaled size 80 by 40 gives (60,80) for the
// left bottom and (140,100) for the right middle. A position without a case gives the node's own
// position.
Vec2 NuboHeadManager::headPoint(Node* node, HEADPOSITION position) {
    Vec2 at = node->getPosition();
    Vec2 anchor = node->getAnchorPoint();
    float w = node->getContentSize().width * node->getScaleX();
    float h = node->getContentSize().height * node->getScaleY();
    switch (position) {
        case HEAD_LEFT_BOTTOM:
            at = {at.x - anchor.x * w, at.y - anchor.y * h};
            break;
        case HEAD_RIGHT_MIDDLE:
            at = {at.x + (1 - anchor.x) * w, at.y + (0.5f - anchor.y) * h};
            break;
        case HEAD_CENTRE:
            at = {at.x + (0.5f - anchor.x) * w, at.y + (0.5f - anchor.y) * h};
            break;
        default:
            break;
    }
    Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(at) : at;
}

// The timer has to stop along with the hands; left running, it would reveal the next held-back
// hint too early.
void NuboHeadManager::clearForHint() {
    removeToolTime();
    removeClickHead();
    removeMoveHead(MOVE_HEAD_REMOVE);
}

// Must run after clearForHint, which would stop the timer started here, and with the hand named as
// the timer expects. Asking for "a", "a", "b", "a" shows the first at once, holds the second for 5
// s, and shows the last two at once. An empty key shows the hand and leaves the remembered key
// alone, so an unkeyed hint between two equal keys does not free the second one.
void NuboHeadManager::applyKeyRule(Node* hand, const std::string& key) {
    if (key.empty()) {
        return;
    }
    if (key == lastHintKey_) {
        hand->setVisible(false);
        addToolTime();
        return;
    }
    lastHintKey_ = key;
}

void NuboHeadManager::addClickHead(Node* node, HEADPOSITION position, const std::string& key) {
    if (!node) {
        Log::print("NuboHeadManager: click hint without a node");
        return;
    }
    clearForHint();
    NuboEffectLayer* layer = NuboEffectLayer::getInstance();
    Sprite* hand = createHand(kClickHeadFirstFile, kClickHeadName, {0.25f, 0.7f});
    layer->addChild(hand, kHeadZOrder);
    hand->setPosition(layer->convertToNodeSpace(headPoint(node, position)));
    // Two frames of 0.3 s each make one tap every 0.6 s.
    hand->runAction(RepeatForever::create(
        Animate::create({kClickHeadFirstFile, kClickHeadSecondFile}, kClickFrameDelay)));
    applyKeyRule(hand, key);
}

void NuboHeadManager::removeClickHead() {
    NuboEffectLayer::getInstance()->removeChildByName(kClickHeadName, true);
}

void NuboHeadManager::addMoveHead(const Vec2& from, const Vec2& to, const std::string& key) {
    clearForHint();
    NuboEffectLayer* layer = NuboEffectLayer::getInstance();
    Vec2 start = layer->convertToNodeSpace(from);
    Vec2 end = layer->convertToNodeSpace(to);
    Sprite* hand = createHand(kMoveHeadFile, kMoveHeadName, {0, 1});
    hand->setPosition(start);
    // The call-back repeats for as long as the action runs, so it holds the hand weakly and does
    // nothing once the hand has gone.
    WeakPtr<Sprite> weakHand(hand);
    hand->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(kSlideDuration, end), CallFunc::create([weakHand, start] {
                             Sprite* h = weakHand.get();
                             if (!h) {
                                 return;
                             }
                             h->setPosition(start);
                             // The hand is revealed here, just after the jump back to the start,
                             // so it never appears halfway along a slide. The wait is therefore
                             // the idle delay plus the rest of the current slide.
                             if (h->getOpacity() == kHeldBackOpacity) {
                                 h->setOpacity(255);
                                 h->setVisible(true);
                             }
                         }))));
    layer->addChild(hand, kHeadZOrder);
    applyKeyRule(hand, key);
}

void NuboHeadManager::addMoveHead(Node* from, const Vec2& to, const std::string& key) {
    if (!from) {
        Log::print("NuboHeadManager: moving hint without a start node");
        return;
    }
    addMoveHead(worldPosition(from), to, key);
}

void NuboHeadManager::addMoveHead(Node* from, Node* to, const std::string& key) {
    if (!from || !to) {
        Log::print("NuboHeadManager: moving hint without its start or end node");
        return;
    }
    addMoveHead(worldPosition(from), worldPosition(to), key);
}

// Takes no key, so it neither checks nor changes the remembered one, and it removes only an
// earlier moving hand and the timer, not a click hand.
void NuboHeadManager::addMoveHead(const std::vector<Vec2>& points) {
    if (points.empty()) {
        Log::print("NuboHeadManager: moving hint along an empty path");
        return;
    }
    removeMoveHead(MOVE_HEAD_REMOVE);
    NuboEffectLayer* layer = NuboEffectLayer::getInstance();
    std::vector<Vec2> path;
    for (const Vec2& point : points) {
        path.push_back(layer->convertToNodeSpace(point));
    }
    Sprite* hand = createHand(kMoveHeadFile, kMoveHeadName, {0, 1});
    hand->setPosition(path.front());
    layer->addChild(hand, kHeadZOrder);
    // Each pass is one sequence of moves, repeated. A pass started from a call-back would take
    // its first step a frame late and so still be running when the next pass begins; chained
    // this way every pass ends on the last point exactly as the next one starts.
    std::vector<FiniteTimeAction*> moves;
    // The first point is included on purpose: in later passes this move brings the hand back from
    // the last point. Three points make three moves, 0.9 s a pass, and the first pass starts with
    // 0.3 s of standing still.
    for (const Vec2& point : path) {
        moves.push_back(MoveTo::create(kPathStepDuration, point));
    }
    hand->runAction(RepeatForever::create(Sequence::createWithList(moves)));
}

void NuboHeadManager::removeMoveHead(MOVEHEAD_REMOVE_STYLE style) {
    NuboEffectLayer* layer = NuboEffectLayer::getInstance();
    if (style == MOVE_HEAD_REMOVE) {
        layer->removeChildByName(kMoveHeadName, true);
        removeToolTime();
        return;
    }
    // Any other style keeps the hand but hides it, and the timer starts only if there is a hand to
    // bring back.
    if (Node* hand = layer->getChildByName(kMoveHeadName)) {
        hand->setVisible(false);
        addToolTime();
    }
}

void NuboHeadManager::addToolTime() {
    Node* timer = timerNode();
    // Stopping first makes each call restart the countdown: called at 0 s and again at 3 s, it
    // fires at 8 s.
    timer->stopAllActions();
    timer->runAction(Sequence::create(DelayTime::create(kIdleDelay), CallFunc::create([] {
                                          NuboEffectLayer* layer = NuboEffectLayer::getInstance();
                                          if (Node* move = layer->getChildByName(kMoveHeadName)) {
                                              // A click hand can simply be shown, but a moving
                                              // hand is only marked here; the end of its slide in
                                              // addMoveHead sees the mark and shows it.
                                              move->setOpacity(kHeldBackOpacity);
                                          }
                                          if (Node* click = layer->getChildByName(kClickHeadName)) {
                                              click->setVisible(true);
                                          }
                                      })));
}

void NuboHeadManager::removeToolTime() {
    timerNode()->stopAllActions();
}

ContentNeeds NuboHeadManager::contentNeeds() {
    return {.owner = "NuboHeadManager",
            .pictures = {kClickHeadFirstFile, kClickHeadSecondFile, kMoveHeadFile}};
}

}  // namespace nubo
