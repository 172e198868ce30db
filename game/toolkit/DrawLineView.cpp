#include "game/toolkit/DrawLineView.h"

namespace nubo {

void DrawLineView::onDrawBegin(Vec2 point) {
    lastPoint_ = point;
    if (LineNode* old = lineNode_.get()) {
        old->removeFromParent();
    }
    LineNode* line = LineNode::create();
    lineWidth_ = kStartLineWidth;
    addChild(line);
    lineNode_ = line;
}

void DrawLineView::addDraw(Vec2 point, int width, const Color4F& colour) {
    LineNode* line = lineNode_.get();
    if (!line) {
        return;
    }
    lineWidth_ = static_cast<float>(width);
    line->addSegment(lastPoint_, point, lineWidth_, colour.toColor4B());
    lastPoint_ = point;
}

void DrawLineView::removeDraw() {
    if (LineNode* line = lineNode_.get()) {
        line->clear();
    }
}

}  // namespace nubo
