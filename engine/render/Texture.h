#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/math/Size.h"

typedef struct _cairo_surface cairo_surface_t;

namespace nubo {

class Image;

// Pixels ready to draw: a premultiplied ARGB surface made once from an image.
class Texture : public Ref {
public:
    bool init(const Image& image);
    // From straight RGBA rows, top to bottom.
    bool init(int width, int height, const std::uint8_t* rgba);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    cairo_surface_t* surface() const { return surface_; }

protected:
    ~Texture() override;

private:
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace nubo
