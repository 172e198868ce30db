#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/widgets/ScrollViewDelegate.h"
#include "engine/widgets/WeakInterface.h"

namespace nubo {

// A window of viewSize points onto a larger content node (the container) that the finger drags.
// The content offset is the container's position: (0, 0) puts the content's lower-left corner
// at the view's lower-left corner, and more negative offsets show content further up or to the
// right. Drawing is clipped to the view rectangle.
//
// The view listens for touches itself at scene-graph priority. Owners that route touches on
// their own (a pop-up that swallows every touch first) call the four onTouch entry points
// directly instead, and may turn the view's own listener off.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // How far the finger may travel along a scrolling axis before the touch becomes a drag.
    static constexpr float kDragThreshold = 10;
    // The length of setContentOffset(offset, true) and of the bounce back into bounds.
    static constexpr float kAnimatedScrollDuration = 0.15f;

    static ScrollView* create(Size viewSize, Node* container = nullptr) {
        return nubo::create<ScrollView>(viewSize, container);
    }

    bool init() override;
    // A null container makes an empty one.
    bool init(Size viewSize, Node* container);

    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    // The size of the scrolled content; the container takes it too.
    void setContentSize(const Size& size) override;
    Node* getContainer() const { return container_.get(); }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Bouncing lets the finger pull the content past its ends, from where it springs back.
    // Without it every offset is clamped into bounds.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    // Registers or drops the view's own touch listener.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_.reset(delegate); }
    ScrollViewDelegate* getDelegate() const { return delegate_.get(); }

    Vec2 getContentOffset() const { return container_->getPosition(); }
    // Animated moves take kAnimatedScrollDuration.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Moves linearly and lands exactly on the offset once the time has passed.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    // The offsets that show the content's top-left and its bottom-right ends. Content smaller
    // than the view sits at the view's top-left corner, where both limits meet.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // True once the current touch has travelled far enough to scroll.
    bool isDragging() const { return dragging_; }
    bool isTouchTracked() const { return tracking_; }
    // True while a fling or an animated move is under way.
    bool isMoving() const;

    // Claims a touch that starts inside the view rectangle while no other is being followed.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Stops following the current touch at once: no fling, and its further moves and its end
    // are ignored. Content pulled past an end springs back.
    virtual void endTouch();

    void onEnter() override;
    // A view that leaves the stage mid-touch may never hear how the touch ends, so the touch is
    // ended here; otherwise the view would refuse every later touch.
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               float parentOpacity) override;

protected:
    // Runs after every change of the offset; subclasses lay out what became visible, then call
    // this to tell the delegate.
    virtual void didScroll();
    // The touch location in this node's space.
    Vec2 localPoint(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }
    bool isInsideView(Vec2 localPoint) const;
    // True when the touch is the one the view follows.
    bool isTracking(const Touch* touch) const {
        return touch && tracking_ && touch->getId() == touchId_;
    }

private:
    void applyOffset(Vec2 offset);
    Vec2 clamped(Vec2 offset) const;
    Vec2 alongScrollAxes(Vec2 delta) const;
    bool isOutOfBounds(Vec2 offset) const;
    void stopMotion();
    void decelerate(float dt);
    void stepAnimation(float dt);
    void settle();
    void finishTouch(bool fling);

    Size viewSize_;
    RefPtr<Node> container_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;
    RefPtr<EventListenerTouchOneByOne> listener_;
    WeakInterface<ScrollViewDelegate> delegate_;

    bool tracking_ = false;
    int touchId_ = 0;
    Vec2 touchStart_;
    Vec2 lastPoint_;
    bool dragging_ = false;
    // The last move's distance, which a fling keeps going with.
    Vec2 velocity_;

    Vec2 animationFrom_;
    Vec2 animationTo_;
    double animationElapsed_ = 0;
    double animationDuration_ = 0;
};

}  // namespace nubo
