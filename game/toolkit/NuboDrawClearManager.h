#pragma once

#include "game/toolkit/NuboDrawImageManager.h"

namespace nubo {

// Adds the clear pass: each painted pixel moves 40 per cent of the way to the source.
class NuboDrawClearManager : public NuboDrawImageManager {
public:
    void drawClearData();
};

}  // namespace nubo
