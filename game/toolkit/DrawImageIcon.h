#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"

namespace nubo {

// A decoded picture kept for the rest of the run under its file name. The image is empty when
// the file could not be decoded.
struct DrawImageIcon {
    std::string file;
    RefPtr<Image> image;
};

}  // namespace nubo
