/*
 * Keeps one line node per stroke and extends it segment by segment from the last point.
 */
#include "game/toolkit/DrawLineView.h"

namespace nubo {

void DrawLineView::onDrawBegin(Vec2 point) {
    lastPoint_ = point;
    if (LineNode* old = lineNode_.get()) {
        old->removeFromParent();
    }
    LineNode* line = LineNode::create();
    addChild(line);
    lineNode_ = line;
}

void DrawLineView::addDraw(Vec2 point, int width, const Color4F& colour) {
    LineNode* line = lineNode_.get();
    if (!line) {
        return;
    }
    line->addSegment(lastPoint_, point, static_cast<float>(width), colour.toColor4B());
    // The next segment starts here: a stroke begun at A and drawn to B, then C, yields A-B and
    // B-C.
    lastPoint_ = point;
}

void DrawLineView::removeDraw() {
    if (LineNode* line = lineNode_.get()) {
        // Node and lastPoint_ both survive, so the next addDraw continues from where the finger
        // was.
        line->clear();
    }
}

}  // namespace nubo
