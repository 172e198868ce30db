#pragma once

#include <vector>

namespace nubo {

// The tiles a grid effect cuts a node into: each tile is drawn scaled about its own centre by
// its factor (1 whole, 0 gone). Tiles are indexed column by column from the bottom-left.
class TileGrid {
public:
    TileGrid(int columns, int rows)
        : columns_(columns), rows_(rows), scales_(static_cast<std::size_t>(columns * rows), 1.0f) {}

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    float tileScale(int column, int row) const { return scales_[index(column, row)]; }
    void setTileScale(int column, int row, float scale) { scales_[index(column, row)] = scale; }

private:
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(column * rows_ + row);
    }

    int columns_;
    int rows_;
    std::vector<float> scales_;
};

}  // namespace nubo
