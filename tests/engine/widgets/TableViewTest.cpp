#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/widgets/TableView.h"
#include "support/Stage.h"

namespace nubo {
namespace {

// A table of 50-point cells in a 100 x 200 view at (50, 100) of the window: four cells show.
class TableViewTouches : public ::testing::Test,
                         public TableViewDataSource,
                         public TableViewDelegate {
protected:
    static constexpr float kCell = 50;

    TableViewTouches() {
        table = TableView::create(this, {100, 200});
        table->setDelegate(this);
        table->setPosition(50, 100);
        stage.scene()->addChild(table);
        table->reloadData();
    }

    Size tableCellSizeForIndex(TableView*, int) override { return {100, kCell}; }
    int numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* view, int) override {
        TableViewCell* cell = view->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize({100, kCell});
            ++created;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        highlighted = cell->getIdx();
    }
    void tableCellUnhighlight(TableView*, TableViewCell*) override { highlighted = -1; }

    std::vector<int> shownIndices() const {
        std::vector<int> indices;
        for (Node* child : table->getContainer()->getChildren()) {
            indices.push_back(static_cast<TableViewCell*>(child)->getIdx());
        }
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    // Where a cell's middle is on the window.
    Vec2 middleOf(int idx) const {
        TableViewCell* cell = table->cellAtIndex(idx);
        return cell ? cell->convertToWorldSpace({50, kCell / 2}) : Vec2{-1, -1};
    }

    test::Stage stage;
    int count = 100;
    int created = 0;
    int highlighted = -1;
    std::vector<int> touched;
    TableView* table = nullptr;
};

TEST_F(TableViewTouches, FillsFromTheTopWithOnlyTheVisibleCells) {
    EXPECT_EQ(shownIndices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(middleOf(0), Vec2(100, 275));
    EXPECT_EQ(middleOf(3), Vec2(100, 125));
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
}

TEST_F(TableViewTouches, TapReportsTheCellUnderTheFinger) {
    stage.tap({100, 275});
    stage.tap({100, 120});
    EXPECT_EQ(touched, (std::vector<int>{0, 3}));
}

TEST_F(TableViewTouches, ScrollIsNotATapAndUnhighlightsTheCell) {
    stage.press({100, 275});
    EXPECT_EQ(highlighted, 0);
    EXPECT_EQ(table->getTouchedCell(), table->cellAtIndex(0));
    stage.move({100, 300});
    EXPECT_EQ(highlighted, -1);
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    stage.release({100, 300});
    EXPECT_TRUE(touched.empty());
}

TEST_F(TableViewTouches, TapEndedByTheOwnerReportsNothing) {
    stage.press({100, 225});
    ASSERT_NE(table->getTouchedCell(), nullptr);
    table->endTouch();
    EXPECT_EQ(highlighted, -1);
    stage.release({100, 225});
    EXPECT_TRUE(touched.empty());
    // The next touch is a tap again.
    stage.tap({100, 225});
    EXPECT_EQ(touched, std::vector<int>{1});
}

TEST_F(TableViewTouches, ScrollingAHundredCellsReusesAHandfulOfNodes) {
    std::set<int> seen;
    std::size_t mostShown = 0;
    float bottom = table->minContainerOffset().y;
    for (float y = bottom; y <= 0; y += 7) {
        table->setContentOffset({0, y});
        std::vector<int> shown = shownIndices();
        seen.insert(shown.begin(), shown.end());
        mostShown = std::max(mostShown, shown.size());
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_LE(mostShown, 5u);
    EXPECT_LE(created, 6);
    table->setContentOffset({0, 0});
    EXPECT_EQ(shownIndices(), (std::vector<int>{96, 97, 98, 99}));
}

TEST_F(TableViewTouches, ReloadShowsTheNewCellsFromTheTop) {
    table->setContentOffset({0, -2000});
    count = 3;
    table->reloadData();
    EXPECT_EQ(shownIndices(), (std::vector<int>{0, 1, 2}));
    // Three cells are shorter than the view and hang from its top.
    EXPECT_EQ(middleOf(0), Vec2(100, 275));
    EXPECT_EQ(middleOf(2), Vec2(100, 175));
    stage.tap({100, 120});
    EXPECT_TRUE(touched.empty());
}

TEST_F(TableViewTouches, HorizontalTablesStartAtTheLeft) {
    table->setDirection(ScrollView::Direction::Horizontal);
    table->setViewSize({120, 50});
    table->reloadData();
    // Sizes along the scrolling axis are the cells' widths: 100 points each here.
    EXPECT_EQ(shownIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(100, 0));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
}

}  // namespace
}  // namespace nubo
