/*
 * Tests how a shelf of three tool pages reacts to swipes and to tools being pulled out. The shared
 * ShelfStage supplies a RecordingShelf that notes its hooks; most tests settle it on a page with
 * showPage, then send touches and let the slide finish. They compare the page number, the hooks
 * and the x position of the "tool" node, which carries the pages. The other tests cover the row of
 * page dots and the opening slide.
 */
#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "tests/game/toolkit/ShelfStage.h"

namespace nubo {
namespace {

using test::RecordingShelf;
using test::ShelfStage;

// A point on the shelf background clear of every tool, in the UI node's design units.
constexpr Vec2 kBgPoint{620, 20};

// Converted through the UI node, so the touch hits the same spot of the shelf whatever its scale.
Vec2 bgWorldPoint(RecordingShelf* shelf) {
    return shelf->getUINode()->convertToWorldSpace(kBgPoint);
}

// The pages lie side by side and the node moves left to show later ones: page 1 is at 0, page 2 at
// minus one width, page 3 at minus two.
float pageX(int page) {
    return (1 - static_cast<float>(page)) * MoveToolView::kPageWidth;
}

// Brings the shelf to rest on a page. Current and last page are set alike so that no page change
// is pending, and the hooks are cleared last so that a test counts just its own.
void showPage(ShelfStage& stage, int page) {
    RecordingShelf* shelf = stage.shelf();
    shelf->setCurrentPage(page);
    shelf->setLastPage(page);
    shelf->onInitPage(true);
    stage.advance(MoveToolView::kPageSlideDuration);
    shelf->hooks.clear();
}

struct SwipeCase {
    int fromPage;
    // In window points; negative means to the left, towards the next page.
    float swipe;
    int expectedPage;
};

// GoogleTest finds this by argument lookup and prints the case in its messages.
void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << "page " << c.fromPage << " swiped " << c.swipe;
}

class MoveToolViewSwipe : public ::testing::TestWithParam<SwipeCase> {};

// On the 720-point-wide stage a swipe turns the page past 720 / 7 = 102.86 points.
TEST_P(MoveToolViewSwipe, SwipeOnTheBackgroundTurnsOnePageWithinBounds) {
    const SwipeCase& c = GetParam();
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    showPage(stage, c.fromPage);
    const Vec2 from = bgWorldPoint(shelf);
    stage.drag(from, from + Vec2{c.swipe, 0}, 4);
    stage.advance(MoveToolView::kPageSlideDuration);

    EXPECT_EQ(shelf->getCurrentPage(), c.expectedPage);
    EXPECT_FLOAT_EQ(shelf->find("tool")->getPositionX(), pageX(c.expectedPage));
    bool turned = c.expectedPage != c.fromPage;
    EXPECT_EQ(shelf->count("page:" + std::to_string(c.expectedPage)), turned ? 1 : 0);
    // Together with the line above: a turn causes one hook and nothing else, and a swipe that
    // falls short causes none.
    EXPECT_EQ(shelf->hooks.size(), turned ? 1u : 0u);
    EXPECT_EQ(shelf->getLastPage(), c.expectedPage);
}

// The pairs 102 and 103 lie on either side of the limit in both directions. A swipe of -400 from
// page 2 still turns one page, and swipes beyond page 1 or 3 turn none.
INSTANTIATE_TEST_SUITE_P(Swipes, MoveToolViewSwipe,
                         ::testing::Values(SwipeCase{1, 150, 1}, SwipeCase{1, -150, 2},
                                           SwipeCase{1, -102, 1}, SwipeCase{1, -103, 2},
                                           SwipeCase{2, 103, 1}, SwipeCase{2, 102, 2},
                                           SwipeCase{2, -400, 3}, SwipeCase{3, 150, 2},
                                           SwipeCase{3, -150, 3}),
                         [](const auto& info) {
                             const SwipeCase& c = info.param;
                             // Test names may hold just letters, digits and underscores, so the
                             // minus sign is spelled out and the number is passed without it.
                             return "FromPage" + std::to_string(c.fromPage) +
                                    (c.swipe < 0 ? "ByMinus" : "By") +
                                    test::numberName(std::abs(c.swipe));
                         });

TEST(MoveToolView, PagesFollowTheFingerUntilATaskIsPulledOut) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    Node* tool = shelf->find("tool");
    // The finger moves in window points and the pages in design units, so finger distances are
    // divided by this scale.
    const float uiScale = shelf->getUINode()->getScaleX();

    showPage(stage, 2);
    const Vec2 bg = bgWorldPoint(shelf);
    stage.press(bg);
    stage.move(bg + Vec2{-200, 0});
    EXPECT_FLOAT_EQ(tool->getPositionX(), -200 / uiScale + pageX(2));
    stage.release(bg + Vec2{-200, 0});
    stage.advance(MoveToolView::kPageSlideDuration);
    // The 200 points are past the limit of 102.86, so the release turns to page 3.
    ASSERT_EQ(shelf->getCurrentPage(), 3);

    showPage(stage, 1);
    const Vec2 from = stage.worldOf("tool1/xifaye");
    stage.press(from);
    stage.move(from + Vec2{-90, 0});
    EXPECT_FLOAT_EQ(tool->getPositionX(), -90 / uiScale) << "a sideways press pans";
    EXPECT_EQ(ShelfStage::dropView(), nullptr);
    // The same 90 points to the side, now with 80 upwards: this pulls the tool out and ends the
    // panning.
    stage.move(from + Vec2{-90, 80});
    EXPECT_EQ(shelf->count("dropBegan:xifaye"), 1);
    ASSERT_NE(ShelfStage::dropView(), nullptr);
    stage.advance(MoveToolView::kPageSlideDuration);
    EXPECT_FLOAT_EQ(tool->getPositionX(), pageX(1)) << "the pages snapped back";
    // Far enough for a swipe if it counted, so the page checks below show that the drag has taken
    // over the touch.
    stage.move(from + Vec2{-300, 200});
    EXPECT_FLOAT_EQ(tool->getPositionX(), pageX(1)) << "a drag does not pan";
    stage.release(from + Vec2{-300, 200});
    EXPECT_EQ(shelf->getCurrentPage(), 1) << "a drag is no swipe";
}

TEST(MoveToolView, DotsMarkTheCurrentPageCentredOnTheDesignWidth) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    showPage(stage, 2);
    Node* dots = shelf->getPageDots();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->getParent(), shelf->getUINode());
    const std::vector<Node*>& row = dots->getChildren();
    ASSERT_EQ(row.size(), 3u);
    const float w = ShelfStage::kDotSize;
    // Dots stand 1.5 widths apart, so three take up 4.5 widths, and half of what remains of the
    // page width is the left margin.
    const float first = (MoveToolView::kPageWidth - 1.5f * w * 3) * 0.5f;
    for (int i = 0; i < 3; ++i) {
        auto* dot = dynamic_cast<Sprite*>(row[i]);
        ASSERT_NE(dot, nullptr);
        // Index 1 is page 2, because the row counts from 0.
        EXPECT_EQ(dot->getFileName(),
                  i == 1 ? MoveToolView::kCurrentDotFile : MoveToolView::kOtherDotFile);
        EXPECT_FLOAT_EQ(dot->getPositionX(), first + 1.5f * w * static_cast<float>(i));
        EXPECT_FLOAT_EQ(dot->getPositionY(), 0.75f * w);
    }
    showPage(stage, 3);
    EXPECT_EQ(dots->getChildrenCount(), 3u) << "the row is redrawn, not added to";
    EXPECT_EQ(dynamic_cast<Sprite*>(dots->getChildren()[2])->getFileName(),
              MoveToolView::kCurrentDotFile);
}

TEST(MoveToolView, FirstLayoutSlidesFromTheLastPageToTheCurrentOne) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    Node* tool = shelf->find("tool");
    // Called without showPage, so the shelf still has its initial pages: it starts on page 3 and
    // goes to page 1.
    shelf->onInitPage(false);
    EXPECT_FLOAT_EQ(tool->getPositionX(), pageX(3));
    stage.advance(0.3f);
    // Two page widths take 0.6 s at an even speed, so page 2 is passed at exactly 0.3 s.
    EXPECT_FLOAT_EQ(tool->getPositionX(), pageX(2));
    stage.advance(0.3f);
    EXPECT_FLOAT_EQ(tool->getPositionX(), pageX(1));
    EXPECT_TRUE(shelf->hooks.empty()) << "the page shown did not change";
}

TEST(MoveToolView, SwipeDuringTheFirstSlideWins) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    Node* tool = shelf->find("tool");
    shelf->onInitPage(false);
    stage.advance(0.1f);
    const Vec2 bg = bgWorldPoint(shelf);
    // Begins 0.1 s into the opening slide, which is still heading for page 1.
    stage.drag(bg, bg + Vec2{-150, 0}, 3);
    // Long enough for the opening slide to have ended as well: had it kept running, it would have
    // pulled the pages to position 0.
    stage.advance(1);
    EXPECT_EQ(shelf->getCurrentPage(), 2);
    EXPECT_FLOAT_EQ(tool->getPositionX(), pageX(2));
}

}  // namespace
}  // namespace nubo
