#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchPhase.h"

namespace nubo {

class Node;

// Delivers touches and keys to listeners. Touch order: fixed negative priorities (lowest
// first), then node-bound listeners front-most first in drawing order, then fixed positive
// priorities. Listeners of hidden, paused or detached nodes are passed over. Listeners may be
// added or removed from inside a handler: a listener added during a dispatch first hears the
// next touch, one removed hears nothing more. While a handler runs, the dispatcher holds the
// listener and the node it belongs to, so a handler may remove (and so free) its own node or an
// ancestor and still finish its work on members.
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `owner`, when given, is the node whose code the handlers run: it is kept alive while
    // they do, although it plays no part in the order.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority,
                                           Node* owner = nullptr);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);

    std::size_t listenerCount() const { return listeners_.size(); }
    bool isTouchActive(int id) const { return touches_.count(id) != 0; }

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<EventListener>> claimers;
    };

    void add(EventListener* listener);
    void beginTouch(int id, Vec2 location);
    void continueTouch(TouchPhase phase, int id, Vec2 location);
    std::vector<RefPtr<EventListener>> orderedTouchListeners() const;
    static Node* boundNode(const EventListener& listener);
    static bool nodeReceivesEvents(const Node* node);

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, ActiveTouch> touches_;
    // Scratch space for ordering node-bound listeners, kept to avoid allocating per touch.
    mutable std::unordered_map<const Node*, int> drawOrder_;
    unsigned long nextSerial_ = 0;
};

}  // namespace nubo
