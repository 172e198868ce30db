#pragma once

#include "engine/widgets/ScrollViewDelegate.h"

namespace nubo {

class TableView;
class TableViewCell;

// Told about taps on cells besides the scrolling itself. A cell is highlighted while a touch
// that may still become a tap rests on it.
class TableViewDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override {}

    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
};

}  // namespace nubo
