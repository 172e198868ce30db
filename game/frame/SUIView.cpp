/*
 * Ties the pop-up's fixed-priority touch listener to its time on stage.
 */
#include "game/frame/SUIView.h"

namespace nubo {

void SUIView::onEnter() {
    registerTouchListener(kTouchPriority);
    Node::onEnter();
}

void SUIView::onExit() {
    removeTouchListener();
    Node::onExit();
}

}  // namespace nubo
