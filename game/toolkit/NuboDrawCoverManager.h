#pragma once

#include "game/toolkit/NuboDrawClearManager.h"

namespace nubo {

// Adds the cover pass: the source shows fully at an area's centre and fades toward its rim.
class NuboDrawCoverManager : public NuboDrawClearManager {
public:
    void drawCoverData();

    // The distance used by the cover rule: exact along the centre's row and column, otherwise
    // the Euclidean distance truncated to whole pixels.
    static int coverDistance(int dx, int dy);
};

}  // namespace nubo
