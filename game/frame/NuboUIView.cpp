/*
 * Ties the touch listener to the time between onEnter and onExit.
 */
#include "game/frame/NuboUIView.h"

namespace nubo {

void NuboUIView::onEnter() {
    registerTouchListener(kTouchPriority);
    Node::onEnter();
}

void NuboUIView::onExit() {
    removeTouchListener();
    Node::onExit();
}

}  // namespace nubo
