#pragma once

#include "game/toolkit/NuboDrawCoverManager.h"

namespace nubo {

// Adds the copy pass: painted pixels become the source's.
class NuboDrawCopyManager : public NuboDrawCoverManager {
public:
    void drawCopyData();
};

}  // namespace nubo
