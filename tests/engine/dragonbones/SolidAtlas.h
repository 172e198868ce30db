#pragma once

#include <string>
#include <vector>

#include "engine/math/Color4B.h"
#include "engine/render/Image.h"
#include "tests/engine/platform/TestTempDir.h"

namespace nubo::test {

struct SolidRegion {
    std::string name;
    Color4B color;
    int width = 8;
    int height = 8;
};

// Writes "solid_tex.png" and "solid_tex.json" into `dir`: each region a rectangle of one colour,
// packed left to right with two pixels between them; returns the atlas file's path. Small sets
// written by tests draw from it, so that every pixel they show is known.
inline std::string writeSolidAtlas(const TestTempDir& dir,
                                   const std::vector<SolidRegion>& regions) {
    int width = 2;
    int height = 2;
    for (const SolidRegion& r : regions) {
        width += r.width + 2;
        height = std::max(height, r.height + 4);
    }
    RefPtr<Image> image = create<Image>(width, height);
    std::string entries;
    int x = 2;
    for (const SolidRegion& r : regions) {
        for (int v = 0; v < r.height; ++v) {
            for (int u = 0; u < r.width; ++u) {
                image->setPixel(x + u, 2 + v, r.color);
            }
        }
        entries += (entries.empty() ? "" : ",") + std::string(R"({"name": ")") + r.name +
                   R"(", "x": )" + std::to_string(x) + R"(, "y": 2, "width": )" +
                   std::to_string(r.width) + R"(, "height": )" + std::to_string(r.height) + "}";
        x += r.width + 2;
    }
    image->saveToPNG(dir.file("solid_tex.png"));
    return dir.write("solid_tex.json", R"({"name": "solid", "imagePath": "solid_tex.png",
        "SubTexture": [)" + entries + "]}");
}

}  // namespace nubo::test
