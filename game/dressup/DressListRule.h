#pragma once

#include <string>

#include "engine/math/Vec2.h"

namespace nubo {

class NuboData;
class NuboListIconView;
class SaveFaceView;

// One category of a dress-up list: the shelf tool that opens it, its items and their icons,
// which of them sit behind an advertisement, the choice it writes and how the compositor shows
// it.
struct DressListRule {
    using Show = void (SaveFaceView::*)(bool, NuboListIconView*, Vec2);

    // The list's value, which is also its icons' style.
    int style = 0;
    const char* toolName = "";
    // Items 1 to itemCount follow the clear icon.
    int itemCount = 0;
    // Item n's icon is iconPrefix + n + ".png".
    const char* iconPrefix = "";
    // Items 1 to lockedCount carry this lock key; the rest are always available.
    const char* lockKey = "";
    int lockedCount = 0;
    void (NuboData::*write)(int) = nullptr;
    // What the clear icon writes: 0 takes the item off, 1 puts the default back.
    int clearValue = 0;
    Show show = nullptr;

    std::string iconFile(int n) const { return iconPrefix + std::to_string(n) + ".png"; }
};

}  // namespace nubo
