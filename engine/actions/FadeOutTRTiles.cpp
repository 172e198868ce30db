#include "engine/actions/FadeOutTRTiles.h"

#include <algorithm>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/TileGrid.h"

namespace nubo {

FadeOutTRTiles* FadeOutTRTiles::create(float duration, int columns, int rows) {
    return nubo::create<FadeOutTRTiles>(duration, columns, rows);
}

bool FadeOutTRTiles::init(float duration, int columns, int rows) {
    if (columns < 1 || rows < 1) {
        return false;
    }
    columns_ = columns;
    rows_ = rows;
    return initWithDuration(duration);
}

void FadeOutTRTiles::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    target->setGrid(std::make_unique<TileGrid>(columns_, rows_));
}

float FadeOutTRTiles::tileScaleAt(int column, int row, int columns, int rows, float t) {
    // The tile's place along the diagonal, in (0, 1]; the top-right tile is at 1. Each tile
    // shrinks over half of the duration, so the wave sweeps the diagonal in the other half.
    float place = static_cast<float>(column + row + 2) / static_cast<float>(columns + rows);
    return std::clamp(1.0f + place - 2.0f * t, 0.0f, 1.0f);
}

void FadeOutTRTiles::update(float t) {
    TileGrid* grid = target_->getGrid();
    if (!grid) {
        return;
    }
    for (int c = 0; c < columns_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            grid->setTileScale(c, r, tileScaleAt(c, r, columns_, rows_, t));
        }
    }
}

}  // namespace nubo
