#pragma once

#include <functional>

#include "engine/input/Event.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace nubo {

// Receives one touch at a time. Returning true from onTouchBegan claims the touch: only
// claimers get its moves, end and cancel. A swallowing claimer hides the touch from the
// listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    EventListenerTouchOneByOne() : EventListener(Kind::Touch) {}
    static EventListenerTouchOneByOne* create() {
        return nubo::create<EventListenerTouchOneByOne>();
    }
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool swallowTouches_ = false;
};

}  // namespace nubo
