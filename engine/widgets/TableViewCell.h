#pragma once

#include "engine/scene/Node.h"

namespace nubo {

// One row (or column) of a table view. The table places it with its anchor at the lower-left
// corner and keeps it while it is visible; scrolled away, it waits in the table's reuse queue.
class TableViewCell : public Node {
public:
    static constexpr int kNoIndex = -1;

    static TableViewCell* create() { return nubo::create<TableViewCell>(); }

    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    // Forgets the index, as when the cell goes to the reuse queue.
    void reset() { idx_ = kNoIndex; }

private:
    int idx_ = kNoIndex;
};

}  // namespace nubo
