#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/math/Color4F.h"
#include "engine/math/Vec2.h"
#include "engine/render/LineNode.h"
#include "engine/scene/Layer.h"

namespace nubo {

// Draws a coloured line under the finger, one stroke at a time.
class DrawLineView : public Layer {
public:
    static DrawLineView* create() { return nubo::create<DrawLineView>(); }

    // Starts a new stroke at the point, dropping the previous one.
    void onDrawBegin(Vec2 point);
    // Continues the stroke to the point; does nothing before the first onDrawBegin.
    void addDraw(Vec2 point, int width, const Color4F& colour);
    // Erases what the current stroke drew; the stroke stays ready for more.
    void removeDraw();

    LineNode* getLineNode() const { return lineNode_.get(); }

private:
    Vec2 lastPoint_;
    WeakPtr<LineNode> lineNode_;
};

}  // namespace nubo
