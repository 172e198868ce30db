/*
 * Drives a real AppView on a staged app server and checks what a player would see: cells filling,
 * badges, touches, scrolling, timing and closing. A typical test serves app lists, fetches them,
 * opens a wall and advances the stage clock before reading the node tree through the helpers at
 * the top. Fetching before or after the opening is part of a test's scenario, as is holding the
 * icons back. AppManager, HostCalls, Director and Random are shared by the whole process, so some
 * tests reset, clear or restore them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PromoStage.h"
#include "engine/base/Random.h"
#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/promo/AppManager.h"
#include "game/promo/AppView.h"
#include "game/promo/PromoCell.h"
#include "support/CaseNames.h"

namespace nubo {
namespace {

using test::PromoApp;
using test::PromoStage;

// Long enough for the first wall of a run to fill cell by cell and every row to arrive.
constexpr float kFillSeconds = 3;

// Includes cells that exist but are still hidden, so tests pass the result through shownNames to
// learn what is on screen. The position in the vector is the index that the badge and touch cases
// use.
std::vector<Node*> xinCells(AppView* wall) {
    return PromoCell::children(wall->getUINode(), {AppView::kContentName, AppView::kXinName});
}

// The cells of every more-section row, in order.
std::vector<Node*> moreCells(AppView* wall) {
    std::vector<Node*> cells;
    Node* more = PromoCell::child(wall->getUINode(), {AppView::kContentName, AppView::kMoreName});
    // Rows are tagged from 0 without gaps, so the first missing tag ends the walk. Without a more
    // section the result is empty.
    for (int row = 0; more != nullptr && more->getChildByTag(row) != nullptr; ++row) {
        for (Node* cell : PromoCell::children(more->getChildByTag(row), {AppView::kMoreName})) {
            cells.push_back(cell);
        }
    }
    return cells;
}

// Skips hidden cells but keeps their order, so comparing the result with a served list checks the
// count, the order and the visibility together.
std::vector<std::string> shownNames(const std::vector<Node*>& cells) {
    std::vector<std::string> names;
    for (Node* cell : cells) {
        if (cell->isVisible()) {
            names.push_back(cell->getName());
        }
    }
    return names;
}

// Looks at direct children only, and the cast passes over nodes that are not sprites.
bool hasBadge(Node* cell) {
    return std::any_of(cell->getChildren().begin(), cell->getChildren().end(), [](Node* child) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        return sprite != nullptr && sprite->getFileName() == AppView::kBadgeFile;
    });
}

// The icon picture put into the cell's frame, if any.
Sprite* iconOf(Node* cell) {
    Node* frame = cell->getChildByName(PromoCell::kFrameName);
    for (Node* child : frame->getChildren()) {
        // The icon is recognised by its z-order of -1 among the frame's children. A cell whose
        // icon has not arrived or did not decode gives null, which the tests rely on.
        if (child->getLocalZOrder() == -1) {
            return dynamic_cast<Sprite*>(child);
        }
    }
    return nullptr;
}

// Gives the expected side of the comparisons with shownNames, in list order.
std::vector<std::string> names(const std::vector<PromoApp>& apps) {
    std::vector<std::string> result;
    for (const PromoApp& app : apps) {
        result.push_back(app.name);
    }
    return result;
}

// The wall becomes a child of the stage's scene, and tests use the returned pointer only while it
// is still there.
AppView* openWall(PromoStage& stage) {
    AppView* wall = AppView::create();
    stage.scene()->addChild(wall);
    return wall;
}

TEST(AppView, WaitsOnItsSpinnerWithoutListsAndFillsBothSectionsWhenTheyArrive) {
    PromoStage stage;
    // The second count fills list "2", shown by the xin section, and the third fills list "5",
    // shown by the more section: five and six apps here.
    stage.serveApps(2, 5, 6);
    AppView* wall = openWall(stage);
    // Well past the first wall's half-second wait, so the sections can only be empty because the
    // lists are absent.
    stage.advance(1.5f);

    EXPECT_TRUE(shownNames(xinCells(wall)).empty());
    EXPECT_TRUE(moreCells(wall).empty());
    Node* spinner = wall->getUINode()->getChildByName(PromoCell::kSpinnerName);
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());

    stage.fetchListsAndIcons();
    stage.advance(kFillSeconds);
    EXPECT_EQ(shownNames(xinCells(wall)), names(stage.lists["2"]));
    EXPECT_EQ(shownNames(moreCells(wall)), names(stage.lists["5"]));
    EXPECT_FALSE(spinner->isVisible());
    for (Node* cell : xinCells(wall)) {
        // Hidden cells carry no app and need no icon.
        if (cell->isVisible()) {
            EXPECT_NE(iconOf(cell), nullptr) << cell->getName();
        }
    }
}

// One count of hot apps with the layout it must give. Nine apps make 4 + 4 + 1, so three rows with
// one cell shown in the last.
struct RowCase {
    const char* name;
    int hotApps;
    int rows;
    int shownInLastRow;
};

class AppViewRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(AppViewRows, HotAppsFillRowsOfFour) {
    const RowCase& c = GetParam();
    PromoStage stage;
    stage.serveApps(1, 2, c.hotApps);
    stage.fetchListsAndIcons();
    AppView* wall = openWall(stage);
    stage.advance(kFillSeconds);

    EXPECT_EQ(wall->getRows(), c.rows);
    Node* more = PromoCell::child(wall->getUINode(), {AppView::kContentName, AppView::kMoreName});
    // Counts the children themselves because moreCells stops at the first missing tag and would
    // not notice a surplus row without one.
    ASSERT_EQ(static_cast<int>(more->getChildrenCount()), c.rows);
    Node* lastRow = more->getChildByTag(c.rows - 1);
    ASSERT_NE(lastRow, nullptr);
    EXPECT_EQ(
        static_cast<int>(shownNames(PromoCell::children(lastRow, {AppView::kMoreName})).size()),
        c.shownInLastRow);
    EXPECT_EQ(shownNames(moreCells(wall)), names(stage.lists["5"]));
    // Holds for a single row too, so scrolling does not depend on the number of hot apps.
    EXPECT_TRUE(wall->isScrollable());
}

// Covers a part-filled row, an exact multiple of four, where the last row must show 4 and no empty
// third row may follow, and one app beyond it.
INSTANTIATE_TEST_SUITE_P(Counts, AppViewRows,
                         ::testing::Values(RowCase{"OneApp", 1, 1, 1},
                                           RowCase{"EightApps", 8, 2, 4},
                                           RowCase{"NineApps", 9, 3, 1}),
                         test::namedBy(&RowCase::name));

TEST(AppView, ACellWaitingForItsIconShowsItWhenItArrivesLater) {
    PromoStage stage;
    stage.serveApps(1, 3, 2);
    // The lists arrive while the icons are held back, so the wall knows its apps but cannot finish
    // the first cell.
    stage.holdIcons(true);
    stage.fetchLists();
    AppView* wall = openWall(stage);
    stage.advance(kFillSeconds);

    // The same vector is read again after the icons arrive, so the test also needs the wall to
    // show these very cells rather than build new ones.
    std::vector<Node*> cells = xinCells(wall);
    EXPECT_TRUE(shownNames(cells).empty()) << "the filling waits on the first cell";
    Node* spinner = wall->getUINode()->getChildByName(PromoCell::kSpinnerName);
    EXPECT_TRUE(spinner->isVisible());
    Node* frame = cells.front()->getChildByName(PromoCell::kFrameName);
    // The spinner is a child of the UI node, so the frame's position is converted to that node's
    // space before the two are compared.
    const Vec2 over = PromoCell::positionIn(frame, wall->getUINode());
    EXPECT_NEAR(spinner->getPositionX(), over.x, 0.01f);
    EXPECT_NEAR(spinner->getPositionY(), over.y, 0.01f);

    stage.holdIcons(false);
    // Steps until the more section is complete instead of for a fixed time, since the filling
    // resumes only when the released icons come in.
    EXPECT_TRUE(stage.stepUntil(
        [&] { return shownNames(moreCells(wall)).size() == stage.lists["5"].size(); }));
    EXPECT_EQ(shownNames(cells), names(stage.lists["2"]));
    EXPECT_FALSE(spinner->isVisible());
}

TEST(AppView, AnIconThatDoesNotDecodeLeavesItsCellBareAndTheFillingGoesOn) {
    PromoStage stage;
    std::vector<PromoApp> xin = PromoStage::apps("x", 4);
    xin[1].brokenIcon = true;
    // The lists are set by hand because one xin entry differs from the generated ones, and they
    // are in place before the server starts.
    stage.lists = {{"1", PromoStage::apps("t", 1)}, {"2", xin}, {"5", PromoStage::apps("h", 3)}};
    stage.startServer();
    stage.fetchListsAndIcons();
    AppView* wall = openWall(stage);
    stage.advance(kFillSeconds);

    std::vector<Node*> cells = xinCells(wall);
    // The app with the broken icon still counts as shown. Cell 1 has no picture, while cell 2 and
    // the more section prove that the filling went past it.
    EXPECT_EQ(shownNames(cells), names(xin));
    EXPECT_EQ(iconOf(cells[1]), nullptr);
    EXPECT_NE(iconOf(cells[2]), nullptr);
    EXPECT_EQ(shownNames(moreCells(wall)).size(), 3u);
}

// Reseeds the random source until a fresh app-list service picks the wanted badge variant.
void pickBadgeVariant(int variant) {
    // Seeding comes before the reset so that the fresh pick draws from the new seed. The loop has
    // no other end, so the variant must be one that some seed can produce.
    for (unsigned int seed = 1;; ++seed) {
        Random::seed(seed);
        AppManager::getInstance()->reset();
        if (AppManager::getInstance()->getBadgeVariant() == variant) {
            return;
        }
    }
}

// The xin cells are zero-based indices: variant 0 with {1, 4, 6, 11} marks the second, fifth,
// seventh and twelfth cells.
struct BadgeCase {
    int variant;
    std::set<int> xinCells;
};

class AppViewBadges : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(AppViewBadges, NewBadgesSitOnTheChosenCellsOfBothSections) {
    const BadgeCase& c = GetParam();
    PromoStage stage;
    // Resets AppManager, so it has to come before the lists are fetched into it.
    pickBadgeVariant(c.variant);
    constexpr int kHotApps = 20;
    // Thirteen xin apps give indices 0 to 12, just enough for the highest badge index in the
    // cases, 12.
    stage.serveApps(1, 13, kHotApps);
    stage.fetchListsAndIcons();
    AppView* wall = openWall(stage);
    stage.advance(kFillSeconds);

    std::set<int> badgedXin;
    std::vector<Node*> xin = xinCells(wall);
    for (std::size_t i = 0; i < xin.size(); ++i) {
        if (hasBadge(xin[i])) {
            badgedXin.insert(static_cast<int>(i));
        }
    }
    // Comparing whole sets catches a badge on a wrong cell as well as a missing one.
    EXPECT_EQ(badgedXin, c.xinCells);

    std::set<int> badgedMore;
    std::vector<Node*> more = moreCells(wall);
    for (std::size_t i = 0; i < more.size(); ++i) {
        if (hasBadge(more[i])) {
            badgedMore.insert(static_cast<int>(i));
        }
    }
    std::set<int> wanted;
    // The chosen indices may reach beyond the served apps. With 20 hot apps index 19 is kept,
    // while 20 has no cell to carry a badge and is dropped.
    for (int index : AppManager::getInstance()->getBottomNew()) {
        if (index < kHotApps) {
            wanted.insert(index);
        }
    }
    EXPECT_EQ(badgedMore, wanted);
}

INSTANTIATE_TEST_SUITE_P(Variants, AppViewBadges,
                         ::testing::Values(BadgeCase{0, {1, 4, 6, 11}}, BadgeCase{1, {2, 5, 8, 12}},
                                           BadgeCase{2, {3, 6, 8, 11}}, BadgeCase{3, {1, 3, 5, 10}},
                                           BadgeCase{4, {2, 4, 10, 12}},
                                           BadgeCase{5, {3, 5, 7, 10}}),
                         [](const auto& info) {
                             // BadgeCase has no name field, so the test name is built from the
                             // variant number.
                             return "Variant" + std::to_string(info.param.variant);
                         });

// The app is an index into list "2", and travel is the whole way from press to release.
struct TouchCase {
    const char* name;
    int app;
    Vec2 travel;
    // The host method the touch calls, or "" for none.
    const char* hostMethod;
};

class AppViewTouches : public ::testing::TestWithParam<TouchCase> {};

TEST_P(AppViewTouches, OnlyAShortTapOpensTheAppWithItsRecommendedFlag) {
    const TouchCase& c = GetParam();
    PromoStage stage;
    // App 0 is recommended, app 1 is not; the list holds no entry of the game, so the host may
    // download recommended apps directly.
    stage.serveApps(1, 4, 12);
    stage.fetchListsAndIcons();
    AppView* wall = openWall(stage);
    stage.advance(kFillSeconds);
    // Drops what was recorded while the wall opened, so the calls read below come from the touch
    // alone.
    HostCalls::getInstance().clearCalls();

    const Vec2 from = PromoStage::centreOf(xinCells(wall)[static_cast<std::size_t>(c.app)]);
    stage.press(from);
    // The finger moves in two equal steps: a travel of {25, 0} passes {12.5, 0} on its way.
    stage.move(from + c.travel * 0.5f);
    stage.move(from + c.travel);
    stage.release(from + c.travel);

    std::vector<HostCallRecord> opened;
    for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
        // Collects both ways of opening an app, so a call to the wrong one, or to both, fails the
        // checks below.
        if (call.name == "onApp" || call.name == "onDownApp") {
            opened.push_back(call);
        }
    }
    if (std::string(c.hostMethod).empty()) {
        EXPECT_TRUE(opened.empty());
        return;
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().name, c.hostMethod);
    EXPECT_EQ(std::get<std::string>(opened.front().args.at(0)),
              stage.lists["2"][static_cast<std::size_t>(c.app)].link());
}

// The moving tap covers about 19.2 units, the root of 12² + 15², and still opens its app, while 25
// across or 60 up counts as a drag.
INSTANTIATE_TEST_SUITE_P(
    Gestures, AppViewTouches,
    ::testing::Values(TouchCase{"TapOnRecommendedApp", 0, {0, 0}, "onDownApp"},
                      TouchCase{"SlightlyMovingTapOnPlainApp", 1, {12, -15}, "onApp"},
                      TouchCase{"DragAcross", 1, {25, 0}, ""}, TouchCase{"DragUp", 0, {0, 60}, ""}),
    test::namedBy(&TouchCase::name));

TEST(AppView, OpensAtItsTopAndScrollsDownToItsFooterAndNoFurther) {
    PromoStage stage;
    // 28 hot apps make seven rows, which together with 13 xin apps push the footer below the
    // window.
    stage.serveApps(1, 13, 28);
    stage.fetchListsAndIcons();
    AppView* wall = openWall(stage);
    stage.advance(kFillSeconds);
    Node* firstCell = xinCells(wall).front();
    Node* end = PromoCell::child(wall->getUINode(), {AppView::kEndName});
    const float top = PromoStage::centreOf(firstCell).y;
    // With y growing upwards in a window 1280 high, the first cell must start in the upper half.
    EXPECT_GT(top, 640);
    EXPECT_LT(top, 1280);
    EXPECT_LT(PromoStage::centreOf(end).y, 0) << "the footer starts out of sight";

    // Five upward drags of 1000 units ask for more than the content has, so the final position is
    // set by the scroll limit and not by the fingers. The pause after each lets the scrolling
    // settle.
    for (int drag = 0; drag < 5; ++drag) {
        stage.drag({360, 200}, {360, 1200}, 30);
        stage.advance(1);
    }
    EXPECT_NEAR(PromoCell::positionIn(end, stage.scene()).y, AppView::kEndMargin, 1);
    EXPECT_NEAR(wall->getScrollView()->getContentOffset().y,
                wall->getScrollView()->maxContainerOffset().y, 0.01f);
}

TEST(AppView, TheFirstWallWaitsHalfASecondAsItSlidesInLaterWallsFillAtOnce) {
    PromoStage stage;
    stage.serveApps(1, 4, 8);
    stage.fetchListsAndIcons();
    AppView* first = openWall(stage);
    const float window = 720;
    stage.step(2);
    // The wall starts one window width to the left, so any x above -720 shows that it has moved.
    EXPECT_GT(first->getPositionX(), -window) << "the slide-in starts at once";
    stage.advance(0.4f);
    EXPECT_TRUE(shownNames(xinCells(first)).empty());
    stage.advance(kFillSeconds);
    EXPECT_EQ(shownNames(moreCells(first)).size(), 8u);
    first->removeFromParent();

    AppView* later = openWall(stage);
    stage.step(2);
    EXPECT_EQ(shownNames(xinCells(later)).size(), 4u) << "filled in one go";
    EXPECT_TRUE(moreCells(later).empty());
    // The small extra time carries the clock just past the section delay. The eight apps then come
    // as two rows of four, the second one row delay later.
    stage.advance(AppView::kMoreSectionDelay + 0.03f);
    EXPECT_EQ(shownNames(moreCells(later)).size(), 4u) << "the first row at once";
    stage.advance(AppView::kRowDelay);
    EXPECT_EQ(shownNames(moreCells(later)).size(), 8u);
}

TEST(AppView, UnderANotchTheCloseBarAndTheScrolledAreaMoveDown) {
    PromoStage stage;
    stage.startServer();
    Director& director = Director::getInstance();
    // Later tests expect the whole window to be safe again.
    struct RestoreSafeArea {
        // Read before the test changes the safe area and put back by the destructor, however the
        // test ends.
        Rect rect = Director::getInstance().getSafeAreaRect();
        ~RestoreSafeArea() { Director::getInstance().setSafeAreaRect(rect); }
    } restore;
    // Opened just to measure where the close button sits without a notch, then removed so that the
    // lookup by path finds the notched wall's button.
    AppView* open = openWall(stage);
    const Vec2 close = PromoStage::centreOf(stage.find("apps_shu_close/close"));
    open->removeFromParent();
    // Leaves the bottom 1220 of 1280 units safe, so the top loses 60 and the close button must
    // drop by the same amount.
    director.setSafeAreaRect(Rect(0, 0, 720, 1220));
    AppView* notched = openWall(stage);
    stage.step();
    EXPECT_NEAR(PromoStage::centreOf(stage.find("apps_shu_close/close")).y, close.y - 60, 0.01f);
    EXPECT_EQ(notched->getScrollView()->getViewSize().height, 1220);
}

TEST(AppView, CloseSlidesTheWallAwayWhereverTheFingerIsLifted) {
    PromoStage stage;
    stage.startServer();
    AppView* wall = openWall(stage);
    stage.advance(1);
    Node* close = stage.find("apps_shu_close/close");
    ASSERT_NE(close, nullptr);
    stage.press(PromoStage::centreOf(close));
    // Lifts the finger in the middle of the window, far from the button; the press alone is enough
    // to close.
    stage.release({360, 640});
    stage.advance(0.1f);
    // Shortly after the release the wall is still in the scene, sliding out. It leaves the scene
    // within the next second.
    EXPECT_EQ(stage.scene()->getChildByName(AppView::kViewName), wall);
    stage.advance(1);
    EXPECT_EQ(stage.scene()->getChildByName(AppView::kViewName), nullptr);
    EXPECT_FALSE(AppManager::getInstance()->getisFirst());
}

}  // namespace
}  // namespace nubo
