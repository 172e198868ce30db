/*
 * Scrolls by moving the container: drags, flings and animated moves end in applyOffset, which sets
 * the position and runs didScroll. A touch goes from onTouchBegan through the moves to
 * finishTouch, which starts a fling or lets settle bring the content back into bounds. Fling and
 * animation are scheduled steps under two keys, and stopMotion drops both before a new touch or a
 * programmed move takes over. Bounds are worked out from the view size and the container's scaled
 * size when needed, so nothing is cached.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"

namespace nubo {
namespace {

const std::string kDecelerateKey = "scrollview.decelerate";
const std::string kAnimateKey = "scrollview.animate";

// A fling loses this share of its speed every 1/60 s and ends below kStopSpeed points a frame.
constexpr float kFlingDecay = 0.95f;
constexpr float kStopSpeed = 0.5f;
// Past an end the content follows the finger at half speed and a fling brakes much harder.
constexpr float kOverscrollResistance = 0.5f;
constexpr float kOverscrollDecay = 0.5f;
// Nine steps of 1/60 s should make 0.15 s, but rounded floats may add up to slightly less; this
// slack still ends the move on the ninth.
constexpr double kTimeEpsilon = 1e-7;

// std::clamp requires low <= high, so the limits are put in order first.
float clampAxis(float value, float low, float high) {
    return std::clamp(value, std::min(low, high), std::max(low, high));
}

}  // namespace

bool ScrollView::init() {
    return init(Size{}, nullptr);
}

bool ScrollView::init(Size viewSize, Node* container) {
    container_ = container ? container : nubo::create<Node>();
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_.get());
    viewSize_ = viewSize;
    // The node's own size is that of the content, not of the window, which is viewSize_.
    Node::setContentSize(container_->getContentSize());

    listener_ = EventListenerTouchOneByOne::create();
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
}

void ScrollView::setContentSize(const Size& size) {
    container_->setContentSize(size);
    Node::setContentSize(size);
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (!enabled) {
        dispatcher.removeEventListener(listener_.get());
        // Without the listener the end of a touch in progress would not arrive, so it is ended
        // here. A view that is not running gets its listener in onEnter.
        endTouch();
    } else if (isRunning() && !listener_->isRegistered()) {
        dispatcher.addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

void ScrollView::onEnter() {
    Node::onEnter();
    // cleanup() drops the registration, so a view that comes back registers again.
    if (touchEnabled_ && !listener_->isRegistered()) {
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
    }
}

void ScrollView::onExit() {
    endTouch();
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform,
                       float parentOpacity) {
    if (!isVisible()) {
        return;
    }
    if (!clipping_) {
        Node::visit(renderer, parentTransform, parentOpacity);
        return;
    }
    // The clip rectangle lies in this node's space, so the node's own transform is added to the
    // parent's.
    renderer.pushClip(Rect({0, 0}, viewSize_), parentTransform * getNodeToParentTransform());
    Node::visit(renderer, parentTransform, parentOpacity);
    renderer.popClip();
}

// A 300 x 500 content in a 100 x 200 view gives a minimum of (-200, -300) and a maximum of (0, 0).
// With a content height of 120 both y limits are 80, which pins the content to the top.
Vec2 ScrollView::minContainerOffset() const {
    const Size& content = container_->getContentSize();
    float width = content.width * container_->getScaleX();
    float height = content.height * container_->getScaleY();
    return {std::min(0.0f, viewSize_.width - width), viewSize_.height - height};
}

Vec2 ScrollView::maxContainerOffset() const {
    const Size& content = container_->getContentSize();
    float height = content.height * container_->getScaleY();
    return {0, std::max(0.0f, viewSize_.height - height)};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    return {clampAxis(offset.x, low.x, high.x), clampAxis(offset.y, low.y, high.y)};
}

bool ScrollView::isOutOfBounds(Vec2 offset) const {
    return clamped(offset) != offset;
}

Vec2 ScrollView::alongScrollAxes(Vec2 delta) const {
    switch (direction_) {
        case Direction::Horizontal:
            return {delta.x, 0};
        case Direction::Vertical:
            return {0, delta.y};
        case Direction::Both:
            break;
    }
    return delta;
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollDuration);
        return;
    }
    stopMotion();
    // A bounceable view takes an offset out of bounds as it is and does not spring back from it
    // here.
    applyOffset(bounceable_ ? offset : clamped(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopMotion();
    Vec2 target = bounceable_ ? offset : clamped(offset);
    // Written this way round to catch NaN as well as zero and negative times; stepAnimation
    // divides by the duration.
    if (!(seconds > 0)) {
        applyOffset(target);
        return;
    }
    animationFrom_ = getContentOffset();
    animationTo_ = target;
    animationElapsed_ = 0;
    animationDuration_ = seconds;
    schedule([this](float dt) { stepAnimation(dt); }, 0.0f, kAnimateKey);
}

void ScrollView::stepAnimation(float dt) {
    animationElapsed_ += dt;
    if (animationElapsed_ + kTimeEpsilon >= animationDuration_) {
        // Unscheduled before the last offset is applied: a delegate that starts a new move from
        // its call-back uses the same key, and that move must survive.
        unschedule(kAnimateKey);
        applyOffset(animationTo_);
        return;
    }
    float t = static_cast<float>(animationElapsed_ / animationDuration_);
    applyOffset(animationFrom_ + (animationTo_ - animationFrom_) * t);
}

bool ScrollView::isMoving() const {
    return isScheduled(kAnimateKey) || isScheduled(kDecelerateKey);
}

void ScrollView::stopMotion() {
    unschedule(kAnimateKey);
    unschedule(kDecelerateKey);
}

void ScrollView::applyOffset(Vec2 offset) {
    container_->setPosition(offset);
    didScroll();
}

void ScrollView::didScroll() {
    if (ScrollViewDelegate* delegate = delegate_.get()) {
        delegate->scrollViewDidScroll(this);
    }
}

bool ScrollView::isInsideView(Vec2 point) const {
    return Rect({0, 0}, viewSize_).containsPoint(point);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touch || tracking_ || !NodePath::isShown(this)) {
        return false;
    }
    Vec2 point = localPoint(touch);
    if (!isInsideView(point)) {
        return false;
    }
    // A touch catches moving content where it is. If that is out of bounds, settle brings it back
    // when the touch ends without a fling.
    stopMotion();
    tracking_ = true;
    touchId_ = touch->getId();
    touchStart_ = point;
    lastPoint_ = point;
    dragging_ = false;
    velocity_ = {};
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!isTracking(touch)) {
        return;
    }
    Vec2 point = localPoint(touch);
    // Measured from where the touch began and along the scrolling axes, so sideways travel never
    // starts a drag in a vertical view.
    if (!dragging_ && alongScrollAxes(point - touchStart_).length() > kDragThreshold) {
        dragging_ = true;
    }
    Vec2 delta = alongScrollAxes(point - lastPoint_);
    // Updated before the drag starts too, so the content doesn't jump by the distance already
    // travelled. With points at 0, 6 and 12, the last one passes the threshold and moves the
    // content by 6, not 12.
    lastPoint_ = point;
    if (!dragging_) {
        return;
    }
    Vec2 offset = getContentOffset() + delta;
    if (!bounceable_) {
        offset = clamped(offset);
    } else if (isOutOfBounds(offset)) {
        // At the limit 0 a move of 8 leads to 4. Both axes are slowed even if just one is out of
        // bounds.
        offset = getContentOffset() + delta * kOverscrollResistance;
    }
    // Taken from the real movement, after clamping or resistance, so a drag held against an end
    // leaves no speed for a fling.
    velocity_ = offset - getContentOffset();
    applyOffset(offset);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (isTracking(touch)) {
        finishTouch(true);
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (isTracking(touch)) {
        finishTouch(false);
    }
}

void ScrollView::endTouch() {
    if (tracking_) {
        finishTouch(false);
    }
}

void ScrollView::finishTouch(bool fling) {
    bool wasDragging = dragging_;
    tracking_ = false;
    dragging_ = false;
    // A touch that never became a drag, or ended too slowly, goes straight to settle.
    if (fling && wasDragging && velocity_.length() >= kStopSpeed) {
        schedule([this](float dt) { decelerate(dt); }, 0.0f, kDecelerateKey);
        return;
    }
    settle();
}

void ScrollView::decelerate(float dt) {
    // velocity_ counts points per 1/60 s. At a dt of 1/30 s this is 2 frames: a velocity of 10
    // moves the content 20 points and drops to 10 * 0.95 * 0.95 = 9.025, the same decay as in two
    // short steps.
    float frames = dt * 60.0f;
    Vec2 offset = getContentOffset() + velocity_ * frames;
    float decay = isOutOfBounds(offset) ? kOverscrollDecay : kFlingDecay;
    velocity_ = velocity_ * std::pow(decay, frames);
    if (!bounceable_) {
        Vec2 inside = clamped(offset);
        // Hitting an end stops the motion along that axis.
        if (inside.x != offset.x) {
            velocity_.x = 0;
        }
        if (inside.y != offset.y) {
            velocity_.y = 0;
        }
        offset = inside;
    }
    applyOffset(offset);
    if (velocity_.length() < kStopSpeed) {
        unschedule(kDecelerateKey);
        settle();
    }
}

void ScrollView::settle() {
    Vec2 offset = getContentOffset();
    if (isOutOfBounds(offset)) {
        setContentOffsetInDuration(clamped(offset), kAnimatedScrollDuration);
    }
}

}  // namespace nubo
