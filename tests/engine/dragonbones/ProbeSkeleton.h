#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Image.h"
#include "tests/engine/platform/TestTempDir.h"

namespace nubo::test {

// A skeleton small enough to know every pixel of: bone "arm" under "root" carries slot "face",
// whose image is 16 x 8 pixels with red top-left, green top-right, blue bottom-left and white
// bottom-right quarters, centred on the bone. Animation "slide" (30 fps, played once) moves the
// bone 30 units right over one second; "rest" does nothing.
struct ProbeSkeleton {
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 8;
    static constexpr float kSlideDistance = 30;
    static constexpr float kSlideSeconds = 1;

    std::string skeletonFile;
    std::string atlasFile;
};

// Colour of the upright probe image at (u, v), from its top-left corner.
inline Color4B probePixel(int u, int v) {
    const Color4B colors[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    int quarter =
        (v < ProbeSkeleton::kHeight / 2 ? 0 : 2) + (u < ProbeSkeleton::kWidth / 2 ? 0 : 1);
    return colors[quarter];
}

// Colours after bilinear filtering at a quarter's centre are exact; allow rounding only.
inline void expectColorNear(Color4B actual, Color4B expected, int tolerance = 3) {
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance)
        << int(actual.r) << " vs " << int(expected.r);
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance)
        << int(actual.g) << " vs " << int(expected.g);
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance)
        << int(actual.b) << " vs " << int(expected.b);
}

// Checks the four quarter centres of an upright probe image drawn at one pixel a unit with its
// centre at `centre` (window pixels, rows from the top), faded by `alpha` over black.
inline void expectProbeImageAt(const Image& image, Vec2 centre, float alpha = 1) {
    int left = static_cast<int>(centre.x) - 6;
    int right = static_cast<int>(centre.x) + 5;
    int top = static_cast<int>(centre.y) - 2;
    int bottom = static_cast<int>(centre.y) + 1;
    auto scaled = [alpha](Color4B c) {
        auto f = [alpha](std::uint8_t v) { return static_cast<std::uint8_t>(v * alpha + 0.5f); };
        return Color4B{f(c.r), f(c.g), f(c.b), 255};
    };
    expectColorNear(image.pixelAt(left, top), scaled(probePixel(0, 0)));
    expectColorNear(image.pixelAt(right, top), scaled(probePixel(15, 0)));
    expectColorNear(image.pixelAt(left, bottom), scaled(probePixel(0, 7)));
    expectColorNear(image.pixelAt(right, bottom), scaled(probePixel(15, 7)));
}

// Writes the probe set into `dir`. A rotated atlas stores the image turned a quarter clockwise,
// as packers do to save room; `slotColor` is the slot's colour member, e.g. "{\"aM\": 50}".
inline ProbeSkeleton writeProbeSkeleton(const TestTempDir& dir, bool rotated = false,
                                        const std::string& slotColor = "{}") {
    const int originX = 3;
    const int originY = 5;
    RefPtr<Image> atlas = create<Image>(32, 32);
    for (int v = 0; v < ProbeSkeleton::kHeight; ++v) {
        for (int u = 0; u < ProbeSkeleton::kWidth; ++u) {
            int px = rotated ? ProbeSkeleton::kHeight - 1 - v : u;
            int py = rotated ? u : v;
            atlas->setPixel(originX + px, originY + py, probePixel(u, v));
        }
    }
    atlas->saveToPNG(dir.file("probe_tex.png"));

    ProbeSkeleton set;
    set.atlasFile = dir.write(
        "probe_tex.json",
        R"({"name": "probe", "imagePath": "probe_tex.png", "width": 32, "height": 32,
            "SubTexture": [{"name": "face", "x": )" +
            std::to_string(originX) + R"(, "y": )" + std::to_string(originY) +
            R"(, "width": 16, "height": 8, "rotated": )" + (rotated ? "true" : "false") + R"(}]})");
    set.skeletonFile = dir.write("probe_ske.json", R"({
        "name": "probe", "version": "5.5", "frameRate": 30,
        "armature": [{
            "name": "probe", "frameRate": 30,
            "bone": [{"name": "root"}, {"name": "arm", "parent": "root"}],
            "slot": [{"name": "face", "parent": "arm", "color": )" +
                                                       slotColor + R"(}],
            "skin": [{"name": "", "slot": [{"name": "face", "display": [{"name": "face"}]}]}],
            "animation": [
                {"name": "slide", "duration": 30, "playTimes": 1, "bone": [{"name": "arm",
                    "translateFrame": [{"duration": 30, "tweenEasing": 0, "x": 0},
                                       {"duration": 0, "x": 30}]}]},
                {"name": "rest", "duration": 1}
            ]
        }]
    })");
    return set;
}

}  // namespace nubo::test
