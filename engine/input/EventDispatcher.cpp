/*
 * Delivers touches and keys to registered listeners. The beginning of a touch is offered to the
 * touch listeners in order, and those that claim it are stored under the touch id; later phases go
 * straight to these claimers without ordering again. Handlers may change the listeners during a
 * dispatch, so each dispatch walks its own list of strong references and checks the registered and
 * enabled flags just before a call. Those flags, not presence in listeners_, tell a running
 * dispatch what has been removed.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace nubo {
namespace {

// Numbers, in drawing order, the visible nodes of a subtree that are keys of `order`, so that
// later numbers are in front. Keys that stay at -1 are hidden or not under the subtree.
void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, int>& order,
                          int& next) {
    if (!node->isVisible()) {
        return;
    }
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    // Children with negative z are drawn before their parent, the others after it. The loop relies
    // on children being sorted by z: with leaf children at -1, 0 and 2, the first gets 0, the
    // parent 1, and the others 2 and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], order, next);
    }
    if (auto it = order.find(node); it != order.end()) {
        it->second = next;
    }
    ++next;
    for (; i < children.size(); ++i) {
        numberInDrawingOrder(children[i], order, next);
    }
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        return;
    }
    listener->nodeBound_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority,
                                                        Node* owner) {
    if (!listener) {
        return;
    }
    if (priority == 0) {
        Log::print("event listener: fixed priority 0 is reserved for node-bound listeners");
        return;
    }
    listener->nodeBound_ = false;
    listener->node_.reset(owner);
    listener->fixedPriority_ = priority;
    add(listener);
}

void EventDispatcher::add(EventListener* listener) {
    if (listener->registered_) {
        Log::print("event listener: already registered");
        return;
    }
    listener->registered_ = true;
    // Serials break ties in the sorting, so a listener that is removed and added again moves
    // behind its equals.
    listener->serial_ = nextSerial_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) {
        return;
    }
    // Cleared before the erase, which may release the last reference to the listener.
    listener->registered_ = false;
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) {
        // A fixed-priority listener that merely names this node as its owner stays registered.
        if (l->nodeBound_ && l->node_.get() == node) {
            l->registered_ = false;
            return true;
        }
        return false;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) {
        l->registered_ = false;
    }
    listeners_.clear();
    // Touches in progress are forgotten too, so their later moves and ends reach no one.
    touches_.clear();
}

// Running and paused are asked of the node itself, but visibility of the whole parent chain, since
// a hidden ancestor hides all that is below it.
bool EventDispatcher::nodeReceivesEvents(const Node* node) {
    if (!node || !node->isRunning() || node->isPaused()) {
        return false;
    }
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// Splits the touch listeners into three groups, sorts each by its own rule and joins them into a
// list that stays valid while handlers alter listeners_.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedTouchListeners() const {
    std::vector<EventListener*> before, bound, after;
    for (const auto& l : listeners_) {
        if (l->kind_ != EventListener::Kind::Touch) {
            continue;
        }
        if (l->nodeBound_) {
            bound.push_back(l.get());
        } else if (l->fixedPriority_ < 0) {
            before.push_back(l.get());
        } else {
            after.push_back(l.get());
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) {
            return a->fixedPriority_ < b->fixedPriority_;
        }
        return a->serial_ < b->serial_;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    if (!bound.empty()) {
        drawOrder_.clear();
        for (const EventListener* l : bound) {
            if (const Node* node = l->node_.get()) {
                drawOrder_.emplace(node, -1);
            }
        }
        int next = 0;
        // Without a running scene no node gets a number, so all node-bound listeners drop out
        // while fixed priorities still work.
        if (const Node* scene = Director::getInstance().getRunningScene()) {
            numberInDrawingOrder(scene, drawOrder_, next);
        }
        std::vector<std::pair<int, EventListener*>> ranked;
        ranked.reserve(bound.size());
        for (EventListener* l : bound) {
            const Node* node = l->node_.get();
            auto it = node ? drawOrder_.find(node) : drawOrder_.end();
            // The drawing walk looks only at visibility, so a paused node can have a number and
            // must be ruled out separately.
            if (it != drawOrder_.end() && it->second >= 0 && nodeReceivesEvents(node)) {
                ranked.emplace_back(it->second, l);
            }
        }
        // Front-most first; two listeners on one node keep the order they were added in.
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) {
                return a.first > b.first;
            }
            return a.second->serial_ < b.second->serial_;
        });
        bound.clear();
        for (const auto& entry : ranked) {
            bound.push_back(entry.second);
        }
    }
    std::vector<RefPtr<EventListener>> ordered;
    ordered.reserve(before.size() + bound.size() + after.size());
    ordered.insert(ordered.end(), before.begin(), before.end());
    ordered.insert(ordered.end(), bound.begin(), bound.end());
    ordered.insert(ordered.end(), after.begin(), after.end());
    return ordered;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    if (phase == TouchPhase::Began) {
        beginTouch(id, location);
    } else {
        continueTouch(phase, id, location);
    }
}

Node* EventDispatcher::boundNode(const EventListener& listener) {
    return listener.nodeBound_ ? listener.node_.get() : nullptr;
}

void EventDispatcher::beginTouch(int id, Vec2 location) {
    // Built aside and recorded at the end: a handler may clear every listener and touch.
    ActiveTouch active{Touch(id, location), {}};
    // Drops an entry left under a reused id, so that later phases cannot reach its old claimers
    // even if nobody claims the new touch.
    touches_.erase(id);
    for (const RefPtr<EventListener>& l : orderedTouchListeners()) {
        if (!l->registered_ || !l->enabled_) {
            continue;
        }
        Node* node = boundNode(*l);
        // Checked again after the ordering, because a handler earlier in this loop may have
        // hidden, paused or detached the node.
        if (l->nodeBound_ && !nodeReceivesEvents(node)) {
            continue;
        }
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!touchListener->onTouchBegan) {
            continue;
        }
        // Taken from node_ rather than from the bound node, so that it also covers the owner of a
        // fixed-priority listener, for which the event carries no node.
        RefPtr<Node> keepAlive(l->node_.get());
        Event event(node);
        if (!touchListener->onTouchBegan(&active.touch, &event)) {
            continue;
        }
        active.claimers.push_back(l);
        // Listeners that claimed the touch before the swallowing one remain claimers.
        if (touchListener->isSwallowTouches()) {
            break;
        }
    }
    // A touch without claimers is not stored, so continueTouch ignores the rest of it.
    if (!active.claimers.empty()) {
        touches_[id] = std::move(active);
    }
}

void EventDispatcher::continueTouch(TouchPhase phase, int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    // Moved once and before the copy, so that every claimer sees the same previous location and
    // delta.
    it->second.touch.moveTo(location);
    Touch touch = it->second.touch;
    // A copy, since a handler may begin a touch with this id or clear all touches while the loop
    // runs.
    std::vector<RefPtr<EventListener>> claimers = it->second.claimers;
    // Ended and cancelled touches leave the map before the handlers run, so isTouchActive already
    // answers false inside them.
    if (phase != TouchPhase::Moved) {
        touches_.erase(it);
    }
    for (const RefPtr<EventListener>& l : claimers) {
        if (!l->registered_ || !l->enabled_) {
            continue;
        }
        Node* node = boundNode(*l);
        // Later phases only need the node to exist: a hidden or paused one still gets the rest of
        // a touch it claimed.
        if (l->nodeBound_ && !node) {
            continue;
        }
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        const auto& handler = phase == TouchPhase::Moved   ? touchListener->onTouchMoved
                              : phase == TouchPhase::Ended ? touchListener->onTouchEnded
                                                           : touchListener->onTouchCancelled;
        if (handler) {
            RefPtr<Node> keepAlive(l->node_.get());
            Event event(node);
            handler(&touch, &event);
        }
    }
}

// Keys go to listeners in the order they were added, whatever their priority, and no handler can
// keep a key from the others.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    std::vector<RefPtr<EventListener>> snapshot;
    for (const auto& l : listeners_) {
        if (l->kind_ == EventListener::Kind::Keyboard) {
            snapshot.push_back(l);
        }
    }
    for (const RefPtr<EventListener>& l : snapshot) {
        if (!l->registered_ || !l->enabled_) {
            continue;
        }
        Node* node = boundNode(*l);
        // Visibility is not asked for, so unlike with touches a hidden node that is running still
        // hears keys.
        if (l->nodeBound_ && (!node || !node->isRunning() || node->isPaused())) {
            continue;
        }
        auto* keyListener = static_cast<EventListenerKeyboard*>(l.get());
        const auto& handler = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (handler) {
            RefPtr<Node> keepAlive(l->node_.get());
            Event event(node);
            handler(key, &event);
        }
    }
}

}  // namespace nubo
