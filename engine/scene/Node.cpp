/*
 * Keeps the scene tree and runs each node's share of a frame. Entering and leaving the stage pass
 * down the tree, and a node joins the scheduler once it is running and has actions or timers. Its
 * tick steps timers, then actions; whatever stops meanwhile is emptied or marked dead and swept
 * out by compactWork after the tick, so call-backs may stop work midway. Drawing goes down
 * separately through visit, which combines transforms and opacity from parent to child. Local
 * transforms and child order are worked out lazily, behind dirty flags.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TileGrid.h"

namespace nubo {
namespace {

// Schedules are compared with the same slack as actions, so 1/60 s frames add up as expected.
constexpr double kTimeEpsilon = 1e-7;
const std::string kUpdateKey = "__update";

// Visits a snapshot of the children so that a handler may change the list underneath.
template <class Fn>
void forEachChildSafely(const std::vector<Node*>& children, Fn fn) {
    // The snapshot holds references, so a child that an earlier handler removed is still alive
    // when its turn comes. A child added meanwhile is not visited.
    std::vector<RefPtr<Node>> snapshot(children.begin(), children.end());
    for (const RefPtr<Node>& child : snapshot) {
        fn(child.get());
    }
}

// Stops the actions that `matches` picks, at most one when `firstOnly` is set. Each slot is
// emptied before its action stops, so the tick loop never steps an action that was stopped.
template <class Match>
void stopMatching(std::vector<RefPtr<Action>>& actions, Match matches, bool firstOnly) {
    for (RefPtr<Action>& action : actions) {
        if (action && matches(*action)) {
            // The local reference keeps the action alive through stop() now that its slot no
            // longer does.
            RefPtr<Action> stopped = std::move(action);
            action = nullptr;
            stopped->stop();
            if (firstOnly) {
                return;
            }
        }
    }
}

}  // namespace

// One schedule. Time gathers in elapsed, first towards the delay if there is one, then towards
// each interval; a dead timer never fires again and waits for compactWork to free it.
struct Node::Timer {
    std::string key;
    ScheduleCallback callback;
    double interval = 0;
    unsigned int repeat = kRepeatForever;
    double delay = 0;
    double elapsed = 0;
    unsigned int fired = 0;
    bool waitingForDelay = false;
    bool dead = false;

    void fire(float dt) {
        // Firings are counted before the call-back, so the last one already runs with the timer
        // dead and its key free to be scheduled again. With repeat 2 the third firing ends it;
        // with repeat 0 the first does.
        ++fired;
        if (repeat != kRepeatForever && fired > repeat) {
            dead = true;
        }
        // Safe even if the call-back unschedules this timer: dead timers are only freed once
        // the node's tick is over.
        callback(dt);
    }

    void advance(double dt) {
        elapsed += dt;
        if (waitingForDelay) {
            if (elapsed + kTimeEpsilon < delay) {
                return;
            }
            // Time beyond the delay counts towards the first interval, but is not used until the
            // next tick. With delay 0.1, interval 0.1 and a step of 0.35, this fires once and
            // carries 0.25 over.
            elapsed -= delay;
            waitingForDelay = false;
            fire(static_cast<float>(delay));
            return;
        }
        if (interval <= 0) {
            elapsed = 0;
            fire(static_cast<float>(dt));
            return;
        }
        // A long frame is caught up with several firings, each told the interval rather than the
        // frame time: interval 0.1 and a step of 0.35 fire three times and leave 0.05. Checking
        // dead each round stops it when the repeats run out or the call-back unschedules the
        // timer.
        while (!dead && elapsed + kTimeEpsilon >= interval) {
            elapsed -= interval;
            fire(static_cast<float>(interval));
        }
    }
};

Node::Node() = default;

Node::~Node() {
    for (RefPtr<Action>& action : actions_) {
        if (action) {
            action->stop();
        }
    }
    actions_.clear();
    Director& director = Director::getInstance();
    director.getScheduler().remove(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
    // Children get no onExit or cleanup here. One that somebody else still holds lives on, so its
    // parent pointer must not be left dangling.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        // Set before inserting, so the child's onEnter already sees the tag. It stays set even if
        // insertChild refuses the child.
        child->setTag(tag);
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    if (!child) {
        return;
    }
    if (child->parent_) {
        Log::print("addChild: node \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    // Walking up from this node finds the child if it is this node or one of its ancestors; adding
    // it would close a loop that the walks along parent_ could never leave.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            Log::print("addChild: node \"%s\" cannot be its own descendant", child->name_.c_str());
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival_++;
    children_.push_back(child);
    childrenDirty_ = true;
    // Entering comes last, once the child is owned and linked, because its handler may look at its
    // parent or remove itself.
    if (running_) {
        child->onEnter();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Keep the child alive through its exit handlers, which may touch the tree.
    RefPtr<Node> child(children_[index]);
    // The child leaves the stage and is cleaned up while still linked, so its handlers can reach
    // the parent.
    if (running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The handlers may have moved things; find the child again before erasing it.
    auto it = std::find(children_.begin(), children_.end(), child.get());
    if (it == children_.end()) {
        return;
    }
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> removed;
    // Emptying the list first means a handler that removes a sibling finds nothing to remove, so
    // no child is released twice. A child added by a handler goes into the new list and stays.
    removed.swap(children_);
    for (Node* child : removed) {
        if (running_) {
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::getChildByName(std::string_view name) const {
    // Looks at direct children only. Among equal names the first in the list wins, and the list
    // may not be sorted yet.
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) {
        return;
    }
    // Sorts by z-order first, then by arrival number, so equal z draws older children first.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) {
            return a->localZOrder_ < b->localZOrder_;
        }
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    if (parent_) {
        // A fresh arrival number puts the node after siblings of equal z, even when z itself is
        // unchanged: of three children numbered 0, 1 and 2 at z 0, setting the first to 0 again
        // gives it number 3 and draws it last.
        orderOfArrival_ = parent_->nextArrival_++;
        parent_->childrenDirty_ = true;
    }
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // The anchor is a fraction of the size, so a new size moves the content relative to the
    // position.
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) {
        return transform_;
    }
    // Positive angles turn clockwise on the screen, whose y axis points up.
    double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    float cosine = rotation_ == 0 ? 1.0f : static_cast<float>(std::cos(radians));
    float sine = rotation_ == 0 ? 0.0f : static_cast<float>(std::sin(radians));
    AffineTransform t;
    // A point (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty). At 90 degrees and scale 1, a is
    // about 0 and b is -1, so the x axis points down, a clockwise turn.
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    // Chosen so that the anchor lands exactly on the position. With size 100 by 50, anchor (0.5,
    // 0.5), scale 2 and position (200, 100), the anchor point is (50, 25) and the offset (100,
    // 50).
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor multiplies from the left, so the node's own transform is applied first and
        // the root's last. The product is not cached; only the local transforms are.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and covers the content size only, not children that reach
    // outside it.
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

void Node::onEnter() {
    // Set before anything else: registering requires it, and children added by a handler from here
    // on enter at once through insertChild. The check below skips a child that has already entered
    // that way.
    running_ = true;
    registerWithSchedulerIfNeeded();
    forEachChildSafely(children_, [](Node* child) {
        if (!child->running_) {
            child->onEnter();
        }
    });
}

void Node::onExit() {
    // Children leave before their parent. Actions and timers are kept, only no longer ticked, and
    // go on where they were if the node enters again without a cleanup.
    forEachChildSafely(children_, [](Node* child) {
        if (child->running_) {
            child->onExit();
        }
    });
    running_ = false;
    Director::getInstance().getScheduler().remove(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    forEachChildSafely(children_, [](Node* child) { child->cleanup(); });
}

Action* Node::runAction(Action* action) {
    if (!action) {
        return nullptr;
    }
    // Stored before it starts, so the node already owns the action if starting it calls back into
    // the node.
    actions_.emplace_back(action);
    action->startWithTarget(this);
    registerWithSchedulerIfNeeded();
    return action;
}

void Node::stopAllActions() {
    stopMatching(
        actions_, [](const Action&) { return true; }, false);
    // stopMatching leaves empty slots behind; the flag makes compactWork remove them, now or at
    // the end of a running tick.
    workDirty_ = true;
    compactWork();
}

void Node::stopAction(Action* target) {
    stopMatching(
        actions_, [&](const Action& action) { return &action == target; }, true);
    workDirty_ = true;
    compactWork();
}

void Node::stopActionByTag(int tag) {
    if (Action* action = getActionByTag(tag)) {
        stopAction(action);
    }
}

void Node::stopAllActionsByTag(int tag) {
    stopMatching(
        actions_, [&](const Action& action) { return action.getTag() == tag; }, false);
    workDirty_ = true;
    compactWork();
}

Action* Node::getActionByTag(int tag) const {
    for (const RefPtr<Action>& action : actions_) {
        // A finished action may still occupy its slot until tickActions clears it, so it is passed
        // over.
        if (action && !action->isDone() && action->getTag() == tag) {
            return action.get();
        }
    }
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(),
                      [](const RefPtr<Action>& a) { return a && !a->isDone(); }));
}

void Node::schedule(ScheduleCallback callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    if (!callback) {
        return;
    }
    // A key names at most one live timer, so scheduling it again replaces the old one and starts
    // its time and count afresh.
    unschedule(key);
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    // Without a delay the timer goes straight to its interval. scheduleOnce with delay 0 therefore
    // fires on the first tick that reaches it and is then dead.
    timer->waitingForDelay = delay > 0;
    timers_.push_back(std::move(timer));
    registerWithSchedulerIfNeeded();
}

void Node::unschedule(const std::string& key) {
    for (auto& timer : timers_) {
        if (!timer->dead && timer->key == key) {
            // Only marked here, since the timer may be the one whose call-back is running.
            timer->dead = true;
            workDirty_ = true;
        }
    }
    compactWork();
}

void Node::unscheduleAllCallbacks() {
    for (auto& timer : timers_) {
        timer->dead = true;
    }
    workDirty_ = true;
    compactWork();
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->dead && t->key == key; });
}

void Node::scheduleUpdate() {
    // Update is an ordinary timer with interval 0, so unscheduleAllCallbacks ends it too. The
    // captured pointer stays valid because the node owns the timer.
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::update(float) {}

void Node::pause() {
    // The node may stay registered, but tick returns early, so paused time is not made up later.
    // Children have their own flag and keep running.
    paused_ = true;
}

void Node::resume() {
    paused_ = false;
}

void Node::registerWithSchedulerIfNeeded() {
    if (running_ && hasWork()) {
        Director::getInstance().getScheduler().add(this);
    }
}

void Node::tick(float dt) {
    if (paused_ || !running_) {
        return;
    }
    // While this is above zero compactWork does nothing, which keeps the indices and timer
    // pointers in both loops valid.
    ++ticking_;
    tickTimers(dt);
    tickActions(dt);
    --ticking_;
    compactWork();
}

void Node::tickTimers(float dt) {
    // Timers added by a call-back lie beyond this count and wait for the next tick. Pausing the
    // node or taking it off the stage ends the loop at once.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count && running_ && !paused_; ++i) {
        Timer* timer = timers_[i].get();
        if (timer->dead) {
            continue;
        }
        timer->advance(dt);
        if (timer->dead) {
            workDirty_ = true;
        }
    }
}

void Node::tickActions(float dt) {
    const std::size_t count = actions_.size();
    for (std::size_t i = 0; i < count && running_ && !paused_; ++i) {
        // A reference of its own, since a call-back may empty the slot or make the list grow and
        // move.
        RefPtr<Action> action = actions_[i];
        if (!action) {
            continue;
        }
        action->step(dt);
        // The step may have stopped this action (a call-back that cleans the node up).
        if (action->isDone() && actions_[i] == action) {
            actions_[i] = nullptr;
            action->stop();
            workDirty_ = true;
        }
    }
}

void Node::compactWork() {
    if (ticking_ > 0 || !workDirty_) {
        return;
    }
    std::erase_if(actions_, [](const RefPtr<Action>& a) { return !a; });
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
    workDirty_ = false;
    // With nothing left to run the node leaves the scheduler; the next runAction or schedule
    // registers it again.
    if (!hasWork()) {
        Director::getInstance().getScheduler().remove(this);
    }
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    if (!visible_) {
        return;
    }
    AffineTransform transform = parentTransform * getNodeToParentTransform();
    // Opacity multiplies down the tree: 128 under a parent at 0.5 gives 0.5 * 128 / 255, about
    // 0.25.
    float opacity = parentOpacity * static_cast<float>(opacity_) / 255.0f;
    auto drawSubtree = [&](Renderer& into) {
        visitChildren(into, transform, opacity, true);
        draw(into, transform, opacity);
        visitChildren(into, transform, opacity, false);
    };
    if (grid_) {
        // The subtree is handed over as a function, so the grid covers the node and its children
        // together. It refers to locals of this call and must not be kept beyond it.
        renderer.drawWithGrid(*grid_, drawSubtree);
    } else {
        drawSubtree(renderer);
    }
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& transform, float opacity,
                         bool behind) {
    sortChildrenIfNeeded();
    for (Node* child : children_) {
        // Each child matches just one of the two passes: with z-orders -1, 0 and 2, the first
        // draws -1 and the second 0 and 2. Both walk the live list, so drawing must not add or
        // remove children.
        if ((child->localZOrder_ < 0) == behind) {
            child->visit(renderer, transform, opacity);
        }
    }
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

void Node::setGrid(std::unique_ptr<TileGrid> grid) {
    grid_ = std::move(grid);
}

}  // namespace nubo
