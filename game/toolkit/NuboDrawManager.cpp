/*
 * Paints along the finger's path on a canvas image and shows the result on a sprite. onDrawBegan
 * must store the start of a stroke; each onDrawImage then covers the way from the stored point to
 * the new one and stores that for the next call. Images and settings go into the base class
 * members first, because both the decoding and the pass read them there. The areas in rects_ last
 * for one call only.
 */
#include "game/toolkit/NuboDrawManager.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/Texture.h"

namespace nubo {

NuboDrawManager& NuboDrawManager::getInstance() {
    static NuboDrawManager* manager = new NuboDrawManager();
    manager->addDrawLockTime();
    return *manager;
}

void NuboDrawManager::onDrawBegan(const Vec2& point) {
    lastPoint_ = point;
}

void NuboDrawManager::onDrawImage(Sprite* sprite, const Vec2& point, const std::string& initFile,
                                  const std::string& drawFile, DRAWTYPE type, int radius,
                                  bool isAuto) {
    if (!sprite) {
        return;
    }
    setIsAuto(isAuto);
    setRadius(radius);
    setDrawType(type);
    setInitImage(getInitImageIcon(initFile));
    setDrawImage(getDrawImageIcon(drawFile));
    rects_.clear();
    // Both points are converted together with the sprite's present transform, while lastPoint_
    // itself stays in the space the caller uses, so a sprite that moves during a stroke does not
    // mix two spaces.
    onDecodeDrawImage(sprite->convertToNodeSpace(lastPoint_), sprite->convertToNodeSpace(point));
    lastPoint_ = point;
    runPass();
    rects_.clear();
    // Pixels painted while the gate is shut stay in the canvas image and appear with a later
    // upload. This spares making a new texture for each touch event.
    if (isChanged_ && !isDrawLock_ && initImage_) {
        sprite->setTexture(create<Texture>(*initImage_));
    }
}

void NuboDrawManager::runPass() {
    switch (drawType_) {
        case DRAW_COPY:
            drawCopyData();
            break;
        case DRAW_COVER:
            drawCoverData();
            break;
        case DRAW_CLEAR:
            drawClearData();
            break;
    }
}

// Steps along the longer axis, so neighbouring areas lie one pixel apart on it. From (0,0) to
// (10,4), dx is 10 and k is 0.4, which gives 11 flat areas, the one for i = 5 at (5,2). Equal
// lengths take the steep branch.
void NuboDrawManager::onDecodeDrawImage(const Vec2& a, const Vec2& b) {
    decodePointVector(b);
    if (!isAuto_) {
        return;
    }
    const int dx = static_cast<int>(b.x - a.x);
    const int dy = static_cast<int>(b.y - a.y);
    const float k = (b.y - a.y) / (b.x - a.x);
    if (std::abs(dy) < std::abs(dx)) {
        const int sign = b.x - a.x < 0 ? -1 : 1;
        for (int i = 0; i <= std::abs(dx); ++i) {
            float s = static_cast<float>(sign * i);
            decodeLineVector({a.x + s, a.y + k * s}, Across::Flat);
        }
        return;
    }
    const int sign = b.y - a.y <= 0 ? -1 : 1;
    for (int i = 0; i <= std::abs(dy); ++i) {
        float s = static_cast<float>(sign * i);
        // A vertical stroke has an infinite slope; s / k is then 0 as it should be, but a stroke
        // that did not move at all divides 0 by 0, so the first point is taken as a itself.
        float along = i == 0 ? 0.0f : s / k;
        decodeLineVector({a.x + along, a.y + s}, Across::Steep);
    }
}

void NuboDrawManager::decodePointVector(const Vec2& point) {
    const float r = static_cast<float>(radius_);
    rects_.push_back({static_cast<int>(point.x - r), static_cast<int>(point.x + r),
                      static_cast<int>(point.y - r), static_cast<int>(point.y + r),
                      static_cast<int>(point.x), static_cast<int>(point.y), true});
}

// A flat stroke gets upright areas, a steep one lying areas. With radius 20 at (100,50), Flat in
// copy mode spans x 95 to 105 and y 30 to 70; in the other modes x is just 100.
void NuboDrawManager::decodeLineVector(const Vec2& point, Across across) {
    const float w = static_cast<float>(drawType_ == DRAW_COPY ? kCopyGapHalfWidth : 0);
    const float r = static_cast<float>(radius_);
    const float halfX = across == Across::Flat ? w : r;
    const float halfY = across == Across::Flat ? r : w;
    rects_.push_back({static_cast<int>(point.x - halfX), static_cast<int>(point.x + halfX),
                      static_cast<int>(point.y - halfY), static_cast<int>(point.y + halfY),
                      static_cast<int>(point.x), static_cast<int>(point.y), false});
}

}  // namespace nubo
