#pragma once

#include <string>

namespace nubo {

// One packed image of an atlas. x, y, width and height are pixels of the atlas image with the
// origin at its top-left corner, rows going down, as the image is stored. A trimmed entry also
// says where the packed pixels sit in the original frame (frameX and frameY are zero or
// negative); an untrimmed one has the frame equal to its size. width and height are the image
// upright; a rotated entry was packed turned by 90 degrees, so it covers height x width pixels
// of the atlas and the renderer turns it back.
struct TextureRegion {
    std::string name;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float frameX = 0;
    float frameY = 0;
    float frameWidth = 0;
    float frameHeight = 0;
    bool rotated = false;
};

}  // namespace nubo
