#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/NuboDrawCopyManager.h"

namespace nubo {

// The painting engine: turns a stroke of touch points into discs and thin areas of pixels,
// blends them toward the source picture and shows the changed canvas on the sprite.
class NuboDrawManager : public NuboDrawCopyManager {
public:
    // Half the width of the gap areas along the stroke in copy mode; the other modes use 0.
    static constexpr int kCopyGapHalfWidth = 5;

    static NuboDrawManager& getInstance();

    void onDrawBegan(const Vec2& point);
    void onDrawImage(Sprite* sprite, const Vec2& point, const std::string& initFile,
                     const std::string& drawFile, DRAWTYPE type, int radius, bool isAuto);
    void onDrawEnd() {}

    // Fills rects with the disc at b and, when IsAuto, the areas bridging a to b; both points in
    // the sprite's node space.
    void onDecodeDrawImage(const Vec2& a, const Vec2& b);

    const Vec2& getLastPoint() const { return lastPoint_; }

private:
    enum class Across { Flat, Steep };

    NuboDrawManager() = default;
    void decodePointVector(const Vec2& point);
    void decodeLineVector(const Vec2& point, Across across);
    void runPass();

    Vec2 lastPoint_;
};

}  // namespace nubo
