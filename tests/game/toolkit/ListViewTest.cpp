/*
 * Drives a scrolling list of icons with simulated touches and checks what the player would see.
 * The fixture writes real pictures, builds a RecordingList on a GameStage and fills it with
 * RecordingIcons, which report their numbers into one shared vector when applied. A touch can end
 * as a tap that applies an item, as a scroll, or as a pull across the list that puts a copy on the
 * effect layer until it flies back. Further tests cover cell sizes, scaling, sliding in and out,
 * cell reuse, refilling and a list that lacks its area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/render/Image.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/toolkit/NuboListView.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

// Pictures that the tests write as real PNG files: a small icon whose cell is stretched to the
// minimum length, and a tall one whose cell follows it.
constexpr const char* kSmallPicture = "list/small.png";
// The two sides must stay on their own side of the 100-point minimum cell length: 60 times
// kIconMargin below it, 100 times kIconMargin not below it.
constexpr int kSmallSide = 60;
constexpr const char* kTallPicture = "list/tall.png";
constexpr int kTallSide = 100;

// The list's area is 150 x 400 and its background 170 x 420, both in the UI node's space.
constexpr Size kArea{150, 400};
// The slide distances follow this size and not the area: at scale 1.5 a vertical list starts 170 *
// 1.5 = 255 points to the side.
constexpr Size kBg{170, 420};
const Vec2 kListPos{400, 200};

// Reports the icon's number instead of applying anything. The vector is borrowed and has to be set
// before the first tap, because onClick uses it unchecked.
class RecordingIcon : public NuboListIconView {
public:
    void onClick() override { clicks->push_back(getIconNum()); }
    std::vector<int>* clicks = nullptr;
};

// A list as a step builds it, recording the drag hooks and the cells it hands the table.
class RecordingList : public NuboListView {
public:
    // Has to run before addIconView: the table goes into the area that addFrame creates and takes
    // over the scale of the UI node.
    void build(float scale) {
        Node* ui = addFrame(kArea, kBg);
        ui->setScale(scale);
        ui->setPosition(kListPos);
        setIsDroped(true);
    }

    // The three hooks record first and then pass the touch on, since the base class does the
    // actual dragging.
    void onDropListBegan(Touch* touch) override {
        hooks.push_back("began");
        NuboListView::onDropListBegan(touch);
    }
    void onDropListMoved(Touch* touch) override {
        // A run of moves is stored as one entry, so the expected sequence does not depend on how
        // many move events a gesture sends.
        if (hooks.empty() || hooks.back() != "moved") {
            hooks.push_back("moved");
        }
        NuboListView::onDropListMoved(touch);
    }
    void onDropListEnded(Touch* touch) override {
        hooks.push_back("ended");
        NuboListView::onDropListEnded(touch);
    }
    // Lets the base class build or reuse the cell, then notes the highest index asked for and
    // every cell not seen before.
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        TableViewCell* cell = NuboListView::tableCellAtIndex(table, idx);
        lastIndex = std::max(lastIndex, idx);
        // Compares by address. Holding a reference to each cell keeps it alive, so a new cell
        // cannot turn up at the address of a freed one and be missed.
        if (std::find(cells.begin(), cells.end(), cell) == cells.end()) {
            cells.emplace_back(cell);
        }
        return cell;
    }

    std::vector<std::string> hooks;
    // Stays -1 until the table asks for a cell.
    int lastIndex = -1;
    // Every distinct cell the list ever handed out.
    std::vector<RefPtr<TableViewCell>> cells;
};

class ListViewTest : public ::testing::Test {
protected:
    // The stage is already constructed when this body runs, so its folder can take the pictures.
    ListViewTest() {
        writePicture(kSmallPicture, kSmallSide);
        writePicture(kTallPicture, kTallSide);
    }

    // A fatal assertion needs a function that returns void, so it cannot stand in the constructor
    // itself. If it fails it leaves just this helper and the constructor carries on.
    void writePicture(const std::string& name, int side) const {
        RefPtr<Image> image = create<Image>(side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                image->setPixel(x, y, {90, 160, 220, 255});
            }
        }
        std::filesystem::create_directories(stage.folder() + "/list");
        ASSERT_TRUE(image->saveToPNG(stage.folder() + "/" + name));
    }

    RecordingIcon* makeIcon(int num, const char* picture = kSmallPicture) {
        auto* icon = create<RecordingIcon>();
        icon->clicks = &clicks;
        icon->setIconNum(num);
        icon->addFile(picture);
        return icon;
    }

    // Builds a list of `count` small icons numbered from 1, on stage and filled.
    RecordingList* makeList(int count, float scale = 1, LIST_DIRECTION direction = LIST_VERTICAL) {
        // Replaces the fixture's pointer but does not take an earlier list off the stage, which is
        // why tests that build several lists remove each one at the end of its round.
        list = create<RecordingList>();
        list->build(scale);
        stage.scene()->addChild(list);
        std::vector<NuboListIconView*> icons;
        for (int i = 1; i <= count; ++i) {
            // Numbers start at 1 and indices at 0, so tapping index 2 records number 3.
            icons.push_back(makeIcon(i));
        }
        // The vector ends with this function, so the list has to keep its own references to the
        // icons.
        list->addIconView(&icons, direction);
        return list;
    }

    // Takes an index from 0 and does not check it against the number of icons.
    NuboListIconView* icon(int idx) const {
        return list->getIcons()[static_cast<std::size_t>(idx)].get();
    }
    // Where an icon's middle is on the window.
    Vec2 middleOf(int idx) const {
        // The icon's position is relative to its cell, so the conversion goes through the parent.
        // The icon must be in a cell at that moment, or there is no parent to ask.
        NuboListIconView* shown = icon(idx);
        return shown->getParent()->convertToWorldSpace(shown->getPosition());
    }
    // The grey tint is put on the picture child, not on the icon node.
    Color3B tintOf(int idx) const { return icon(idx)->getChildByName("icon")->getColor(); }
    // Null while no copy is out.
    Node* dropView() const {
        return NuboEffectLayer::getInstance()->getChildByName(NuboEffectLayer::kDropViewName);
    }
    // Presses on an icon and moves the finger in ten steps by `offset`.
    void pressAndMove(int idx, Vec2 offset) {
        // Read once before the press: the icon itself moves when the list scrolls, and the
        // finger's path must not follow it.
        Vec2 from = middleOf(idx);
        stage.press(from);
        // The tenth step lands on the full offset. The finger stays down, so the caller has to
        // release it.
        for (int i = 1; i <= 10; ++i) {
            stage.move(from + offset * (i / 10.0f));
        }
    }

    test::GameStage stage;
    std::vector<int> clicks;
    RecordingList* list = nullptr;
};

TEST_F(ListViewTest, IconTakesItsPictureWithAMarginAndBackgroundsSizeIt) {
    RecordingIcon* plain = makeIcon(1);
    Node* picture = plain->getChildByName("icon");
    ASSERT_NE(picture, nullptr);
    // The icon becomes a square of this side, with the picture in its middle at half of it.
    const float side = kSmallSide * NuboListIconView::kIconMargin;
    EXPECT_EQ(plain->getContentSize(), Size(side, side));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(picture->getPosition(), Vec2(side / 2, side / 2));
    EXPECT_EQ(plain->getFileName(), kSmallPicture);
    EXPECT_FALSE(plain->getIsLock());

    // An authored "icon" child receives the picture and the icon keeps its authored size.
    auto* authored = create<RecordingIcon>();
    authored->setContentSize({200, 120});
    Node* slot = create<Node>();
    authored->addChild(slot, 0, "icon");
    authored->addFile(kTallPicture);
    ASSERT_EQ(slot->getChildren().size(), 1u);
    EXPECT_EQ(slot->getChildren()[0]->getContentSize(), Size(kTallSide, kTallSide));
    // The middle of the authored 200 x 120 size, not of the 100-point picture.
    EXPECT_EQ(slot->getChildren()[0]->getPosition(), Vec2(100, 60));
    EXPECT_EQ(authored->getContentSize(), Size(200, 120));

    auto* backed = create<RecordingIcon>();
    backed->addBgFile(kTallPicture);
    Node* bg = backed->getChildByTag(NuboListIconView::kBgTag);
    ASSERT_NE(bg, nullptr);
    // A background sizes the icon to exactly its own 100 points, without the margin a picture
    // gets.
    EXPECT_EQ(backed->getContentSize(), Size(kTallSide, kTallSide));
    EXPECT_EQ(bg->getPosition(), Vec2(kTallSide / 2.0f, kTallSide / 2.0f));
}

TEST_F(ListViewTest, CellsSpanTheAreaAndAreAtLeastOneHundredLong) {
    // Starts empty, so that the same two icons can be put in once for each direction.
    makeList(0);
    std::vector<NuboListIconView*> icons{makeIcon(1), makeIcon(2, kTallPicture)};
    const float tall = kTallSide * NuboListIconView::kIconMargin;
    struct Case {
        LIST_DIRECTION direction;
        Size small;
        Size large;
    };
    // Across the list a cell takes the area's size, 150 wide or 400 high. Along it the small icon
    // gets the minimum of 100 and the tall one its own length.
    for (const Case& c : {Case{LIST_VERTICAL, {kArea.width, 100}, {kArea.width, tall}},
                          Case{LIST_HORIZONTAL, {100, kArea.height}, {tall, kArea.height}}}) {
        list->addIconView(&icons, c.direction);
        TableView* table = list->getTableView();
        ASSERT_NE(table->cellAtIndex(0), nullptr);
        // The second cell exists in both directions: in the horizontal list it starts at 100,
        // still inside the 150-point width.
        ASSERT_NE(table->cellAtIndex(1), nullptr);
        EXPECT_EQ(table->cellAtIndex(0)->getContentSize(), c.small);
        EXPECT_EQ(table->cellAtIndex(1)->getContentSize(), c.large);
        // An index past the end or below zero gives an empty size.
        EXPECT_EQ(list->getIconSize(2), Size(0, 0));
        EXPECT_EQ(list->getIconSize(-1), Size(0, 0));
        // The icon sits in the middle of its cell.
        EXPECT_EQ(icons[1]->getPosition(), Vec2(c.large.width / 2, c.large.height / 2));
    }
}

// The scales multiply to 1.5 * (1 / 1.5) * 1.5 = 1.5, so the cells appear at the scale of the UI
// node although the area between them cancels it.
TEST_F(ListViewTest, TableKeepsTheUIScaleWhileItsAreaIsUnscaled) {
    makeList(9, 1.5f);
    Node* area = list->getUINode()->getChildByName(NuboListView::kAreaName);
    EXPECT_FLOAT_EQ(area->getScale(), 1 / 1.5f);
    EXPECT_FLOAT_EQ(list->getTableView()->getScale(), 1.5f);
    EXPECT_EQ(list->getTableView()->getParent(), area);
    // The first cell is at the top of the area, in window points.
    EXPECT_FLOAT_EQ(middleOf(0).x, kListPos.x + 1.5f * kArea.width / 2);
    // The first cell is 100 long, so its middle lies 50 below the top: 200 + 1.5 * 350 = 725.
    EXPECT_FLOAT_EQ(middleOf(0).y, kListPos.y + 1.5f * (kArea.height - 50));
}

TEST_F(ListViewTest, ATapAppliesAndGreysTheItemAndAScrollDoesNot) {
    makeList(9);
    stage.tap(middleOf(2));
    EXPECT_EQ(clicks, std::vector<int>{3});
    EXPECT_EQ(tintOf(2), Color3B(166, 166, 166));
    EXPECT_EQ(tintOf(0), Color3B::white());

    Vec2 before = list->getTableView()->getContentOffset();
    // Nine cells of 100 points exceed the 400-point area, so there is room to scroll. The drag
    // starts on another item, which must neither be applied nor take the grey from the tapped one.
    stage.drag(middleOf(1), middleOf(1) + Vec2{0, 150});
    EXPECT_NE(list->getTableView()->getContentOffset(), before);
    EXPECT_EQ(clicks, std::vector<int>{3});
    EXPECT_EQ(tintOf(1), Color3B::white());
    EXPECT_EQ(tintOf(2), Color3B::gray());
    EXPECT_TRUE(list->hooks.empty());
}

TEST_F(ListViewTest, ItemComesOutOnlyPastSixtyTimesTheScaleAcrossTheList) {
    // A direction outside the two named ones scrolls sideways and never lets an item out.
    const auto unnamed = static_cast<LIST_DIRECTION>(3);
    struct Case {
        LIST_DIRECTION direction;
        float scale;
        Vec2 move;  // in units of 60 x scale
        bool pulledOut;
        bool scrolled;
    };
    // At scale 1.5 the limit is 90 points: 59/60 of it is 88.5 and keeps the item in, 61/60 is
    // 91.5 and lets it out. Movement along the list scrolls and does not pull an item out, even
    // past the limit.
    const Case cases[] = {
        {LIST_VERTICAL, 1, {-59 / 60.0f, 0}, false, false},
        {LIST_VERTICAL, 1, {-61 / 60.0f, 0}, true, false},
        {LIST_VERTICAL, 1.5f, {-59 / 60.0f, 0}, false, false},
        {LIST_VERTICAL, 1.5f, {-61 / 60.0f, 0}, true, false},
        {LIST_VERTICAL, 1.5f, {61 / 60.0f, 0}, true, false},
        {LIST_VERTICAL, 1.5f, {0, 61 / 60.0f}, false, true},
        {LIST_HORIZONTAL, 1.5f, {0, 59 / 60.0f}, false, false},
        {LIST_HORIZONTAL, 1.5f, {0, 61 / 60.0f}, true, false},
        {LIST_HORIZONTAL, 1.5f, {-61 / 60.0f, 0}, false, true},
        {unnamed, 1.5f, {0, 61 / 60.0f}, false, false},
        {unnamed, 1.5f, {-61 / 60.0f, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " scale " << c.scale
                                        << " move " << c.move.x << "," << c.move.y);
        clicks.clear();
        makeList(9, c.scale, c.direction);
        Vec2 before = list->getTableView()->getContentOffset();
        pressAndMove(0, c.move * (60 * c.scale));
        EXPECT_EQ(list->getIsDragging(), c.pulledOut);
        EXPECT_EQ(dropView() != nullptr, c.pulledOut);
        // The item is hidden in the list while its copy is out.
        EXPECT_EQ(icon(0)->isVisible(), !c.pulledOut);
        EXPECT_EQ(list->getTableView()->getContentOffset() != before, c.scrolled);
        if (c.pulledOut) {
            // No "moved" yet, because the limit is crossed by the last of the ten steps: after
            // nine, 61 points have become 54.9, still under 60.
            EXPECT_EQ(list->hooks, (std::vector<std::string>{"began"}));
            // Once out, the copy follows the finger wherever it goes, also along the list.
            Vec2 far{150, 900};
            stage.move(far);
            EXPECT_EQ(dropView()->getPosition(),
                      NuboEffectLayer::getInstance()->convertToNodeSpace(far));
            // The pulled-out item owns the touch, so moving far along the list no longer scrolls
            // it.
            EXPECT_EQ(list->getTableView()->getContentOffset(), before);
        }
        stage.release(Vec2{150, 900});
        // A little more than the flight takes, so the copy is gone when it is checked.
        stage.advance(NuboDropView::kFlyBackDuration + 0.05f);
        EXPECT_EQ(dropView(), nullptr);
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, ItemPulledOutAndDroppedBackOnTheListIsAppliedOnce) {
    makeList(9);
    Vec2 start = middleOf(1);
    // Eighty points in steps of 8 pass the limit of 60 at the eighth step, and the remaining steps
    // count as moves.
    pressAndMove(1, {-80, 0});
    ASSERT_TRUE(list->getIsDragging());
    // The drop lands on item 0, yet the item to be applied is the pulled one, index 1 with number
    // 2.
    Vec2 back = middleOf(0);
    stage.move(back);
    stage.release(back);
    EXPECT_EQ(list->hooks, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_EQ(tintOf(1), Color3B::gray());
    EXPECT_EQ(tintOf(0), Color3B::white());
    // The copy is hidden at once and flies back unseen; then the item shows in its place again.
    ASSERT_NE(dropView(), nullptr);
    EXPECT_FALSE(dropView()->isVisible());
    EXPECT_FALSE(icon(1)->isVisible());
    stage.advance(NuboDropView::kFlyBackDuration + 0.05f);
    EXPECT_EQ(dropView(), nullptr);
    EXPECT_TRUE(icon(1)->isVisible());
    // The item returns to the very place it was taken from, so the list has not scrolled.
    EXPECT_EQ(middleOf(1), start);
    EXPECT_FALSE(list->getIsDragging());
    // The table let go of the pulled-out touch, so the next tap is its own.
    stage.tap(middleOf(0));
    EXPECT_EQ(clicks, (std::vector<int>{2, 1}));
    EXPECT_EQ(tintOf(0), Color3B::gray());
}

TEST_F(ListViewTest, LockedNumberlessOrFixedItemsStayInTheList) {
    struct Case {
        const char* name;
        bool locked;
        int num;
        bool droped;
    };
    // Each case breaks one condition for pulling out and leaves the other two met.
    for (const Case& c : {Case{"locked", true, 2, true}, Case{"negative number", false, -1, true},
                          Case{"list not droppable", false, 2, false}}) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        makeList(9);
        icon(1)->setIsLock(c.locked);
        icon(1)->setIconNum(c.num);
        list->setIsDroped(c.droped);
        // One hundred points are well past the limit of 60, so distance is not what keeps the item
        // in.
        pressAndMove(1, {-100, 0});
        EXPECT_FALSE(list->getIsDragging());
        EXPECT_EQ(dropView(), nullptr);
        EXPECT_TRUE(icon(1)->isVisible());
        stage.release(middleOf(1) + Vec2{-100, 0});
        // A locked item is not applied when tapped either.
        stage.tap(middleOf(1));
        // A single entry also shows that releasing the sideways drag applied nothing. A negative
        // number keeps an item in the list but does not stop a tap from applying it.
        EXPECT_EQ(clicks, c.locked ? std::vector<int>{} : std::vector<int>{c.num});
        EXPECT_EQ(tintOf(1), c.locked ? Color3B::white() : Color3B::gray());
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, TouchesOutsideTheTableReachTheViewsBelow) {
    // Claims every touch that reaches it and counts them.
    struct Below : NuboBaseView {
        bool onTouchBegan(Touch*, Event*) override {
            ++touches;
            return true;
        }
        int touches = 0;
    };
    auto* below = create<Below>();
    // Above the game's own layers, which would otherwise take the touch first.
    stage.scene()->addChild(below, 1000);
    makeList(9);
    // Left of and below the list, whose area starts at (400, 200).
    stage.tap({100, 100});
    EXPECT_EQ(below->touches, 1);
    stage.tap(middleOf(0));
    EXPECT_EQ(below->touches, 1);
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(ListViewTest, SlidesInFromBehindItsBackgroundAndOutFurther) {
    struct Case {
        LIST_DIRECTION direction;
        Vec2 hidden;
        Vec2 gone;
    };
    const float s = 1.5f;
    const Case cases[] = {
        {LIST_VERTICAL, kListPos + Vec2{kBg.width * s, 0},
         kListPos + Vec2{kBg.width * s + NuboListView::kHideExtraWidth, 0}},
        {LIST_HORIZONTAL, kListPos + Vec2{0, kBg.height * s}, kListPos + Vec2{0, kBg.height * s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        makeList(9, s, c.direction);
        Node* ui = list->getUINode();
        // Hidden first, so the check shows that onListVisible itself makes the list visible.
        list->setVisible(false);
        list->onListVisible(true);
        EXPECT_TRUE(list->isVisible());
        // The list jumps behind its background at once and slides in from there: x goes from 655
        // to 400 when vertical, y from 830 to 200 when horizontal.
        EXPECT_EQ(ui->getPosition(), c.hidden);
        stage.advance(NuboListView::kSlideDuration);
        EXPECT_EQ(ui->getPosition(), kListPos);

        list->onListVisible(false);
        stage.advance(NuboListView::kHideDelay);
        // Hiding first waits in place for kHideDelay, and only then does the slide out begin.
        EXPECT_EQ(ui->getPosition(), kListPos);
        stage.advance(NuboListView::kSlideDuration);
        EXPECT_EQ(ui->getPosition(), c.gone);
        EXPECT_FALSE(list->isVisible());

        // Shown again, it comes back from where it went, not from behind the background.
        list->onListVisible(true);
        EXPECT_EQ(ui->getPosition(), c.gone);
        stage.advance(NuboListView::kSlideDuration);
        EXPECT_EQ(ui->getPosition(), kListPos);
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, StartScrollRunsBetweenTheEndsInHalfASecond) {
    struct Case {
        LIST_DIRECTION direction;
        bool endToStart;
        bool fromMax;
    };
    // The directions run opposite ways: from end to start a vertical list goes from the highest
    // offset to the lowest, a horizontal one from the lowest to the highest.
    for (const Case& c : {Case{LIST_VERTICAL, true, true}, Case{LIST_HORIZONTAL, true, false},
                          Case{LIST_VERTICAL, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.direction << " " << c.endToStart);
        makeList(9, 1, c.direction);
        TableView* table = list->getTableView();
        Vec2 low = table->minContainerOffset();
        Vec2 high = table->maxContainerOffset();
        // Nine cells of at least 100 points are longer than the area either way. With equal ends
        // the checks below would prove nothing.
        ASSERT_NE(low, high);
        EXPECT_EQ(list->getListMinContentOffset(), low);
        if (c.endToStart) {
            list->onRunEndSlideStart();
        } else {
            list->onRunStartSlideEnd();
        }
        // The table jumps to the starting end at once, before any time passes.
        EXPECT_EQ(table->getContentOffset(), c.fromMax ? high : low);
        stage.advance(NuboListView::kStartScrollDuration / 2);
        EXPECT_NE(table->getContentOffset(), low);
        EXPECT_NE(table->getContentOffset(), high);
        stage.advance(NuboListView::kStartScrollDuration / 2);
        EXPECT_EQ(table->getContentOffset(), c.fromMax ? low : high);
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, ScrollingReusesAFewCellsThatHoldTheirOwnIcons) {
    makeList(30);
    TableView* table = list->getTableView();
    for (int pass = 0; pass < 4; ++pass) {
        // Even passes drag upwards and odd ones back down, so cells are reused in both directions.
        Vec2 dy{0, pass % 2 == 0 ? 350.0f : -350.0f};
        for (int i = 0; i < 3; ++i) {
            stage.drag(kListPos + Vec2{75, 200}, kListPos + Vec2{75, 200} + dy);
            // Gives the table time to run on and settle before the next drag.
            stage.advance(1);
        }
        // A 400-point area can touch at most five cells of 100 points, so this bound leaves one to
        // spare.
        EXPECT_LE(table->getContainer()->getChildren().size(), 6u);
        for (Node* child : table->getContainer()->getChildren()) {
            auto* cell = static_cast<TableViewCell*>(child);
            ASSERT_EQ(cell->getChildren().size(), 1u);
            // A reused cell must have dropped the icon of its earlier index and hold just the one
            // for its present index.
            EXPECT_EQ(cell->getChildren()[0], icon(cell->getIdx()));
        }
    }
    EXPECT_EQ(list->lastIndex, 29);
    // Thirty items pass through at most seven cells, so scrolling does not build a cell for each
    // item.
    EXPECT_LE(list->cells.size(), 7u);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ListViewTest, RefillingReplacesTheTableAndReleasesTheOldIcons) {
    makeList(3);
    // Weak pointers do not keep their objects alive and turn null when the last owner lets go.
    WeakPtr<TableView> oldTable(list->getTableView());
    WeakPtr<NuboListIconView> oldIcon(icon(0));
    std::vector<NuboListIconView*> icons{makeIcon(7), nullptr, makeIcon(8)};
    list->addIconView(&icons, LIST_VERTICAL);
    // The recorder owns references to the old cells, which hold the old icons. Without this line
    // the test itself would keep them alive.
    list->cells.clear();
    stage.step();
    EXPECT_EQ(oldTable.get(), nullptr);
    EXPECT_EQ(oldIcon.get(), nullptr);
    Node* area = list->getUINode()->getChildByName(NuboListView::kAreaName);
    EXPECT_EQ(area->getChildren().size(), 1u);
    // The hole in the new list is skipped with a log line.
    EXPECT_TRUE(Log::contains("skipped 1 empty entries"));
    ASSERT_EQ(list->getIcons().size(), 2u);
    // The hole closes up, so number 8 sits at index 1.
    stage.tap(middleOf(1));
    EXPECT_EQ(clicks, std::vector<int>{8});
}

TEST_F(ListViewTest, ListWithoutAnAreaLogsAndShowsNothing) {
    // Put together by hand, because build() would add the area that this test needs to be absent.
    list = create<RecordingList>();
    Node* ui = create<Node>();
    list->addChild(ui);
    list->setUINode(ui);
    stage.scene()->addChild(list);
    std::vector<NuboListIconView*> icons{makeIcon(1)};
    list->addIconView(&icons, LIST_VERTICAL);
    // A null list is a separate failure with its own log line, checked below.
    list->addIconView(nullptr, LIST_VERTICAL);
    // Showing the list has to work without a table or a background.
    list->onListVisible(true);
    EXPECT_EQ(list->getTableView(), nullptr);
    EXPECT_TRUE(list->getIcons().empty());
    EXPECT_TRUE(Log::contains("no child \"quyu\""));
    EXPECT_TRUE(Log::contains("no list of icons"));
    EXPECT_FALSE(MissingLookups::empty());
}

}  // namespace
}  // namespace nubo
