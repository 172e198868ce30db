#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Color4B.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCaches.h"
#include "engine/scene/Node.h"

namespace nubo::test {

// Pictures for render tests, made in code so that every pixel is known.
inline RefPtr<Image> solidImage(int width, int height, Color4B color) {
    RefPtr<Image> image = create<Image>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->setPixel(x, y, color);
        }
    }
    return image;
}

// Red top-left, green top-right, blue bottom-left, white bottom-right: shows orientation.
inline RefPtr<Image> quadrantImage(int size) {
    RefPtr<Image> image = create<Image>(size, size);
    const Color4B colors[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image->setPixel(x, y, colors[(y < size / 2 ? 0 : 2) + (x < size / 2 ? 0 : 1)]);
        }
    }
    return image;
}

// A table of render cases that each start and end with the derived-copy caches empty.
template <typename Case>
class FreshCachesTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { RenderCaches::getInstance().clear(); }
    void TearDown() override { RenderCaches::getInstance().clear(); }
};

// The picture's bytes, for comparing pictures byte for byte.
inline std::vector<std::uint8_t> bytesOf(const Image& image) {
    return {image.data(), image.data() + image.dataSize()};
}

// Sets additive blending for what is drawn after it, and leaves it so.
class AdditiveSwitch : public Node {
public:
    void draw(Renderer& renderer, const AffineTransform&, float) override {
        renderer.setBlend(Renderer::Blend::Additive);
    }
};

inline RefPtr<Image> renderNode(Node& root, int width, int height) {
    auto renderer =
        CairoRenderer::create(Size(static_cast<float>(width), static_cast<float>(height)));
    renderer->renderScene(root);
    return renderer->readPixels();
}

inline int countNonBlack(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Color4B c = image.pixelAt(x, y);
            count += (c.r | c.g | c.b) > 8 ? 1 : 0;
        }
    }
    return count;
}

// Compares a picture with tests/data/golden/<name>.png, each channel within `tolerance`.
// With NUBO_UPDATE_GOLDEN set the picture becomes the new golden instead. On a mismatch the
// actual picture and a difference picture are written to golden-failures/ in the working
// folder and their paths printed.
inline void expectMatchesGolden(const Image& actual, const std::string& name, int tolerance = 3) {
    const std::string golden = std::string(NUBO_TEST_DATA_DIR) + "/golden/" + name + ".png";
    if (std::getenv("NUBO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(actual.saveToPNG(golden));
        return;
    }
    RefPtr<Image> expected = create<Image>(golden);
    ASSERT_TRUE(expected) << "no golden " << golden << " (run with NUBO_UPDATE_GOLDEN=1)";
    ASSERT_EQ(expected->width(), actual.width());
    ASSERT_EQ(expected->height(), actual.height());
    RefPtr<Image> diff = create<Image>(actual.width(), actual.height());
    int worst = 0;
    int bad = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            Color4B a = actual.pixelAt(x, y);
            Color4B e = expected->pixelAt(x, y);
            int d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b),
                              std::abs(a.a - e.a)});
            worst = std::max(worst, d);
            bad += d > tolerance ? 1 : 0;
            auto v = static_cast<std::uint8_t>(d > tolerance ? 255 : d * 16);
            diff->setPixel(x, y, {v, v, v, 255});
        }
    }
    if (bad > 0) {
        std::filesystem::path dir = std::filesystem::current_path() / "golden-failures";
        std::filesystem::create_directories(dir);
        std::string actualPath = (dir / (name + "-actual.png")).string();
        std::string diffPath = (dir / (name + "-diff.png")).string();
        actual.saveToPNG(actualPath);
        diff->saveToPNG(diffPath);
        ADD_FAILURE() << name << ": " << bad << " pixels differ (worst " << worst << "); actual "
                      << actualPath << ", difference " << diffPath;
    }
}

}  // namespace nubo::test
