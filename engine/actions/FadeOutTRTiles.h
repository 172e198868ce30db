#pragma once

#include "engine/actions/ActionInterval.h"

namespace nubo {

// Breaks the node up into tiles that shrink away in a wave from the bottom-left corner towards
// the top-right one; at the end every tile is gone.
class FadeOutTRTiles : public ActionInterval {
public:
    static FadeOutTRTiles* create(float duration, int columns, int rows);
    bool init(float duration, int columns, int rows);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    // How much of a tile is left at progress t: 1 before the wave reaches it, 0 after.
    static float tileScaleAt(int column, int row, int columns, int rows, float t);

private:
    int columns_ = 1;
    int rows_ = 1;
};

}  // namespace nubo
