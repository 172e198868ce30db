#pragma once

#include "engine/math/Size.h"

namespace nubo {

class TableView;
class TableViewCell;

// What a table shows. Cells are asked for only while they are visible; a data source reuses
// the table's dequeued cells to keep the number of nodes small.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace nubo
