#pragma once

#include <functional>
#include <string>
#include "engine/content/ContentNeeds.h"

#include "engine/base/WeakPtr.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "game/frame/ADD_UI_TYPE.h"

namespace nubo {

// The base of every screen and pop-up. A view builds itself in onRun() from init(), so it is
// complete before it is attached; while on stage it takes touches through the four handlers
// (a swallowing listener at scene-graph priority) and counts 0.05 s effect ticks.
class NuboBaseView : public Node {
public:
    static constexpr float kEffectTickInterval = 0.05f;
    // Ticks that must pass between two throttled effect sounds: half a second.
    static constexpr int kEffectTicksBetweenSounds = 10;
    static constexpr float kPopDuration = 0.5f;
    static constexpr const char* kGrayLayerFile = "common/hui.png";
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual void updateEffect(float dt);
    virtual void onRun();
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual Node* getClickNode() const { return clickNode_.get(); }
    virtual void setClickNode(Node* node) { clickNode_ = node; }
    virtual Node* getUINode() const { return uiNode_.get(); }
    virtual void setUINode(Node* node) { uiNode_ = node; }
    virtual Node* getUIBgNode() const { return uiBgNode_.get(); }
    virtual void setUIBgNode(Node* node) { uiBgNode_ = node; }
    virtual bool getIsClose() const { return isClose_; }
    virtual void setIsClose(bool isClose) { isClose_ = isClose; }

    // Plays a sound at most once per half second of this view's stage time.
    void onPlayEffect(const std::string& file);
    // The dim full-window backdrop of pop-ups, added under the panel.
    void addGrayLayer();
    // Visible, not fully transparent, under visible ancestors, and the world point inside the
    // node's bounding box.
    static bool getIsClickNode(Node* node, const Vec2& point);
    // The same, with a square of side `size` round the point touching the bounding box.
    static bool getIsClickNodeRect(Node* node, const Vec2& point, float size);
    // Makes `node` the pressed node when the touch hits it; says whether it did.
    bool pressIfHit(Node* node, const Touch* touch);

    // Adds a pop-up to this view and scales its panel in from nothing.
    void addSUINode(Node* popup, ADD_UI_TYPE type);
    // Scales the pop-up's panel away, then calls back and removes it; a second request while it
    // is closing is ignored.
    void removeSUINode(Node* popup, ADD_UI_TYPE type, std::function<void()> callback);

protected:
    // Binds a one-by-one swallowing listener to this view's touch handlers, at fixed priority
    // (pop-ups) or bound to this view (priority 0).
    void registerTouchListener(int fixedPriority);
    void removeTouchListener();

    int effectTick_ = 0;
    WeakPtr<Node> clickNode_;
    WeakPtr<Node> uiNode_;
    WeakPtr<Node> uiBgNode_;
    bool isClose_ = false;
    RefPtr<EventListenerTouchOneByOne> touchListener_;

private:
    static bool isClickable(Node* node);
    static constexpr const char* kEffectTickKey = "NuboBaseView::updateEffect";
};

}  // namespace nubo
