/*
 * Gives screens and pop-ups a common life cycle: init() builds the content through onRun(),
 * onEnter() starts the touch listener and the effect ticker, and onExit() stops both. The static
 * hit tests compare a world point with a node's box, and pressIfHit() remembers the node they
 * accept. Pop-ups go through addSUINode() and removeSUINode(), which animate the node stored as
 * the pop-up's UI node and not the pop-up itself.
 */
#include "game/frame/NuboBaseView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

bool NuboBaseView::init() {
    if (!Node::init()) {
        return false;
    }
    onRun();
    return true;
}

void NuboBaseView::onEnter() {
    registerTouchListener(0);
    schedule([this](float dt) { updateEffect(dt); }, kEffectTickInterval, kEffectTickKey);
    Node::onEnter();
}

void NuboBaseView::onExit() {
    unschedule(kEffectTickKey);
    removeTouchListener();
    Node::onExit();
}

// Dropping the old listener first means a second call replaces the registration, so a touch is not
// handled twice.
void NuboBaseView::registerTouchListener(int fixedPriority) {
    removeTouchListener();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    touchListener_ = listener;
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (fixedPriority == 0) {
        dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
    } else {
        dispatcher.addEventListenerWithFixedPriority(listener, fixedPriority, this);
    }
}

void NuboBaseView::removeTouchListener() {
    if (touchListener_) {
        Director::getInstance().getEventDispatcher().removeEventListener(touchListener_.get());
        touchListener_ = nullptr;
    }
}

void NuboBaseView::updateEffect(float) {
    ++effectTick_;
}

void NuboBaseView::onRun() {}

bool NuboBaseView::onTouchBegan(Touch*, Event*) {
    return false;
}

void NuboBaseView::onTouchMoved(Touch*, Event*) {}

void NuboBaseView::onTouchEnded(Touch*, Event*) {}

// A cancelled touch ends like a lifted one, so a view that overrides only onTouchEnded() still
// gets to release its pressed state.
void NuboBaseView::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

// effectTick_ starts at 0 and grows by one every 0.05 s on stage, so a request at tick 9 is
// dropped, not queued, and one at tick 10 plays. A new view's first sound has the same wait.
void NuboBaseView::onPlayEffect(const std::string& file) {
    if (effectTick_ < kEffectTicksBetweenSounds) {
        return;
    }
    effectTick_ = 0;
    NuboSoundManager::getInstance().onPlayEffect(file.c_str());
}

void NuboBaseView::addGrayLayer() {
    Sprite* gray = Sprite::create(kGrayLayerFile);
    Size window = Director::getInstance().getWinSize();
    gray->setPosition(window.width / 2, window.height / 2);
    Size size = gray->getContentSize();
    // Each axis gets its own factor: a 100 by 100 picture in a 680 by 1024 window is scaled by 6.8
    // and 10.24. The check avoids dividing by zero.
    if (size.width > 0 && size.height > 0) {
        gray->setScale(window.width / size.width, window.height / size.height);
    }
    addChild(gray);
}

bool NuboBaseView::isClickable(Node* node) {
    return node && node->isVisible() && node->getOpacity() != 0 &&
           NuboScreenManager::getInstance().getScreenNodeVisible(node);
}

bool NuboBaseView::getIsClickNode(Node* node, const Vec2& point) {
    if (!isClickable(node)) {
        return false;
    }
    // The bounding box is in the parent's coordinates, so the point must be too; without a parent
    // the world point is used as it is.
    Node* parent = node->getParent();
    Vec2 local = parent ? parent->convertToNodeSpace(point) : point;
    return node->getBoundingBox().containsPoint(local);
}

bool NuboBaseView::getIsClickNodeRect(Node* node, const Vec2& point, float size) {
    if (!isClickable(node)) {
        return false;
    }
    Node* parent = node->getParent();
    Vec2 local = parent ? parent->convertToNodeSpace(point) : point;
    Rect square(local.x - size / 2, local.y - size / 2, size, size);
    return node->getBoundingBox().intersectsRect(square);
}

bool NuboBaseView::pressIfHit(Node* node, const Touch* touch) {
    if (!getIsClickNode(node, touch->getLocation())) {
        return false;
    }
    setClickNode(node);
    return true;
}

void NuboBaseView::addSUINode(Node* popup, ADD_UI_TYPE type) {
    if (!popup) {
        return;
    }
    addChild(popup);
    auto* view = dynamic_cast<NuboBaseView*>(popup);
    Node* panel = view ? view->getUINode() : nullptr;
    if (type != ADD_UI_POP || !panel) {
        return;
    }
    // Read before the scale is zeroed, because this is the size the animation has to grow back to.
    float scaleX = panel->getScaleX();
    float scaleY = panel->getScaleY();
    panel->setScale(0);
    panel->runAction(EaseBackOut::create(ScaleTo::create(kPopDuration, scaleX, scaleY)));
}

void NuboBaseView::removeSUINode(Node* popup, ADD_UI_TYPE type, std::function<void()> callback) {
    auto* view = dynamic_cast<NuboBaseView*>(popup);
    if (!view || view->getIsClose()) {
        return;
    }
    // Set before the animation starts, so a second request during its half second stops at the
    // check above.
    view->setIsClose(true);
    Node* panel = view->getUINode();
    if (type != ADD_UI_POP || !panel) {
        return;
    }
    // The callback runs first and may itself remove the popup, so the weak pointer is asked again
    // afterwards.
    WeakPtr<Node> weakPopup(popup);
    panel->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(kPopDuration, 0)),
                                      CallFunc::create([callback = std::move(callback), weakPopup] {
                                          if (callback) {
                                              callback();
                                          }
                                          if (Node* p = weakPopup.get()) {
                                              p->removeFromParent();
                                          }
                                      })));
}

ContentNeeds NuboBaseView::contentNeeds() {
    return {.owner = "NuboBaseView", .pictures = {kGrayLayerFile}};
}

}  // namespace nubo
