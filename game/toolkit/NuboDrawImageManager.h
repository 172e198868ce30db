#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/toolkit/DRAWTYPE.h"
#include "game/toolkit/DrawImageIcon.h"
#include "game/toolkit/DrawRect.h"

namespace nubo {

// The images, settings and refresh gate of the painting engine; the passes and the stroke
// decoder are added by the classes built on it.
class NuboDrawImageManager {
public:
    static constexpr float kLockTick = 0.01f;

    virtual ~NuboDrawImageManager() = default;

    virtual Image* getInitImage() const { return initImage_; }
    virtual void setInitImage(Image* image) { initImage_ = image; }
    virtual Image* getDrawImage() const { return drawImage_; }
    virtual void setDrawImage(Image* image) { drawImage_ = image; }
    virtual bool getIsAuto() const { return isAuto_; }
    virtual void setIsAuto(bool isAuto) { isAuto_ = isAuto; }
    virtual int getRadius() const { return radius_; }
    virtual void setRadius(int radius) { radius_ = radius; }
    virtual DRAWTYPE getDrawType() const { return drawType_; }
    virtual void setDrawType(DRAWTYPE type) { drawType_ = type; }

    // The cached canvas / source picture of a file, decoded on first use.
    Image* getInitImageIcon(const std::string& file);
    Image* getDrawImageIcon(const std::string& file);
    // Undoes all painting on every canvas of that file.
    void onClearDrawImage(const std::string& file);
    // Turns every canvas of initFile into the picture of drawFile.
    void onDrawImageAll(const std::string& initFile, const std::string& drawFile);

    bool getIsDrawLock() const { return isDrawLock_; }
    bool getIsChanged() const { return isChanged_; }
    const std::vector<DrawRect>& getRects() const { return rects_; }

protected:
    // Starts the timer that opens the gate on every other 0.01 s tick; again if its node died
    // with an earlier scene.
    void addDrawLockTime();

    // Calls rule(canvasPixel, sourcePixel, rect, x, y) for every pixel the current areas paint,
    // in the order the areas were added, and marks the canvas changed.
    template <class Rule>
    void forEachPaintedPixel(Rule rule);

    std::vector<DrawRect> rects_;
    std::vector<DrawImageIcon> initIcons_;
    std::vector<DrawImageIcon> drawIcons_;
    bool isChanged_ = false;
    Image* initImage_ = nullptr;
    Image* drawImage_ = nullptr;
    bool isAuto_ = false;
    int radius_ = 0;
    DRAWTYPE drawType_ = DRAW_COPY;
    WeakPtr<Node> lockTimeNode_;
    int lockTicks_ = 0;
    bool isDrawLock_ = true;

private:
    static Image* cachedImage(std::vector<DrawImageIcon>& icons, const std::string& file);
    static RefPtr<Image> decode(const std::string& file);
    void onLockTick();
};

template <class Rule>
void NuboDrawImageManager::forEachPaintedPixel(Rule rule) {
    isChanged_ = false;
    Image* canvas = initImage_;
    Image* source = drawImage_;
    if (!canvas || !source || canvas->width() != source->width() ||
        canvas->height() != source->height()) {
        return;
    }
    const int width = canvas->width();
    const int height = canvas->height();
    const long long radiusSquared = static_cast<long long>(radius_) * radius_;
    std::uint8_t* out = canvas->data();
    const std::uint8_t* in = source->data();
    for (const DrawRect& rect : rects_) {
        for (int x = std::max(rect.xMin, 0); x <= std::min(rect.xMax, width - 1); ++x) {
            for (int y = std::max(rect.yMin, 0); y <= std::min(rect.yMax, height - 1); ++y) {
                if (rect.isCircle) {
                    long long dx = x - rect.centreX, dy = y - rect.centreY;
                    if (dx * dx + dy * dy >= radiusSquared) {
                        continue;
                    }
                }
                std::size_t offset = 4 * (static_cast<std::size_t>(x) +
                                          static_cast<std::size_t>(width) *
                                              static_cast<std::size_t>(height - 1 - y));
                rule(out + offset, in + offset, rect, x, y);
                isChanged_ = true;
            }
        }
    }
}

}  // namespace nubo
