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

// Numbers the visible nodes of a subtree in drawing order, so that later numbers are in front.
void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, int>& order,
                          int& next) {
    if (!node->isVisible()) {
        return;
    }
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], order, next);
    }
    order[node] = next++;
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

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        return;
    }
    if (priority == 0) {
        Log::print("event listener: fixed priority 0 is reserved for node-bound listeners");
        return;
    }
    listener->nodeBound_ = false;
    listener->node_.reset();
    listener->fixedPriority_ = priority;
    add(listener);
}

void EventDispatcher::add(EventListener* listener) {
    if (listener->registered_) {
        Log::print("event listener: already registered");
        return;
    }
    listener->registered_ = true;
    listener->serial_ = nextSerial_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) {
        return;
    }
    listener->registered_ = false;
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) {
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
    touches_.clear();
}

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

std::vector<RefPtr<EventListener>> EventDispatcher::orderedTouchListeners() const {
    std::vector<RefPtr<EventListener>> before, bound, after;
    for (const auto& l : listeners_) {
        if (l->kind_ != EventListener::Kind::Touch) {
            continue;
        }
        if (l->nodeBound_) {
            bound.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            before.push_back(l);
        } else {
            after.push_back(l);
        }
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        if (a->fixedPriority_ != b->fixedPriority_) {
            return a->fixedPriority_ < b->fixedPriority_;
        }
        return a->serial_ < b->serial_;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    if (!bound.empty()) {
        std::unordered_map<const Node*, int> order;
        int next = 0;
        if (const Node* scene = Director::getInstance().getRunningScene()) {
            numberInDrawingOrder(scene, order, next);
        }
        std::erase_if(bound, [&](const RefPtr<EventListener>& l) {
            const Node* node = l->node_.get();
            return !node || !order.count(node) || !nodeReceivesEvents(node);
        });
        // Front-most first; two listeners on one node keep the order they were added in.
        std::stable_sort(bound.begin(), bound.end(),
                         [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                             int oa = order[a->node_.get()], ob = order[b->node_.get()];
                             if (oa != ob) {
                                 return oa > ob;
                             }
                             return a->serial_ < b->serial_;
                         });
    }
    before.insert(before.end(), bound.begin(), bound.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    if (phase == TouchPhase::Began) {
        beginTouch(id, location);
    } else {
        continueTouch(phase, id, location);
    }
}

void EventDispatcher::beginTouch(int id, Vec2 location) {
    ActiveTouch& active = touches_[id];
    active.touch = Touch(id, location);
    active.claimers.clear();
    for (const RefPtr<EventListener>& l : orderedTouchListeners()) {
        if (!l->registered_ || !l->enabled_) {
            continue;
        }
        Node* node = l->nodeBound_ ? l->node_.get() : nullptr;
        if (l->nodeBound_ && !nodeReceivesEvents(node)) {
            continue;
        }
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!touchListener->onTouchBegan) {
            continue;
        }
        Event event(node);
        if (!touchListener->onTouchBegan(&active.touch, &event)) {
            continue;
        }
        active.claimers.push_back(l);
        if (touchListener->isSwallowTouches()) {
            break;
        }
    }
    if (active.claimers.empty()) {
        touches_.erase(id);
    }
}

void EventDispatcher::continueTouch(TouchPhase phase, int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    it->second.touch.moveTo(location);
    Touch touch = it->second.touch;
    std::vector<RefPtr<EventListener>> claimers = it->second.claimers;
    if (phase != TouchPhase::Moved) {
        touches_.erase(it);
    }
    for (const RefPtr<EventListener>& l : claimers) {
        if (!l->registered_ || !l->enabled_) {
            continue;
        }
        Node* node = l->nodeBound_ ? l->node_.get() : nullptr;
        if (l->nodeBound_ && !node) {
            continue;
        }
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        const auto& handler = phase == TouchPhase::Moved   ? touchListener->onTouchMoved
                              : phase == TouchPhase::Ended ? touchListener->onTouchEnded
                                                           : touchListener->onTouchCancelled;
        if (handler) {
            Event event(node);
            handler(&touch, &event);
        }
    }
}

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
        Node* node = l->nodeBound_ ? l->node_.get() : nullptr;
        if (l->nodeBound_ && (!node || !node->isRunning() || node->isPaused())) {
            continue;
        }
        auto* keyListener = static_cast<EventListenerKeyboard*>(l.get());
        const auto& handler = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (handler) {
            Event event(node);
            handler(key, &event);
        }
    }
}

}  // namespace nubo
