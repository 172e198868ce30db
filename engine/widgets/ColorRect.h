#pragma once

#include "engine/scene/Node.h"

namespace nubo {

// A rectangle of the node's colour filling its content size, faded by its opacity: backdrops
// and bars that need no picture.
class ColorRect : public Node {
public:
    static ColorRect* create(Color3B color, Size size) {
        return nubo::create<ColorRect>(color, size);
    }

    bool init() override { return true; }
    bool init(Color3B color, Size size);

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
};

}  // namespace nubo
