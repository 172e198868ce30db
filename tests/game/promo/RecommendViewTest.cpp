/*
 * Checks what the promotion views show, how their cells fill and which link a tap hands to the
 * host. Most tests serve lists, fetch them together with their icons, and only then create a view
 * and advance stage time, so filling does not depend on the server's speed. A cell's node name is
 * the full app name, from which the tests tell which app it shows and rebuild the link expected in
 * the recorded host call.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PromoStage.h"
#include "engine/host/HostCalls.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboUiLayer.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/AppManager.h"
#include "game/promo/AppView.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/promo/PromoCell.h"

namespace nubo {
namespace {

using test::PromoApp;
using test::PromoStage;

// Stage time, not real time, given to a view to fill its cells.
constexpr float kFillSeconds = 2;

// Hidden cells are skipped, so a cell still waiting for its app adds nothing. A set is used
// because the order of the cells is not what is being checked.
std::set<std::string> shownNames(const std::vector<Node*>& cells) {
    std::set<std::string> names;
    for (Node* cell : cells) {
        if (cell->isVisible()) {
            names.insert(cell->getName());
        }
    }
    return names;
}

// Every xin app reported installed: the xin list arrives, and it is empty.
void installEveryNewApp(PromoStage& stage) {
    std::vector<std::string> installed;
    for (const PromoApp& app : stage.lists["2"]) {
        installed.push_back(app.link().substr(app.link().find('=') + 1));
    }
    NuboData::getInstance().setAppList(installed);
}

TEST(CaiNiXiHuanView, PausesTheSceneShowsEachHotAppOnceAndResumesAfterClosing) {
    PromoStage stage;
    stage.serveApps(1, 2, 5);
    // Must come after serveApps, which fills the list it reads, and before the fetch, so that the
    // installed apps are known when the xin list arrives.
    installEveryNewApp(stage);
    stage.fetchListsAndIcons();
    ASSERT_TRUE(AppManager::getInstance()->getXinApps().empty());
    Node* sceneView = nubo::create<Node>();
    NuboMainLayer::getInstance()->addUINode(sceneView);
    // A child of the scene view, there to show that pausing and resuming reach below the top node.
    Node* below = nubo::create<Node>();
    sceneView->addChild(below);

    auto* popup = CaiNiXiHuanView::create();
    NuboUiLayer::getInstance()->addChild(popup);
    stage.advance(kFillSeconds);
    EXPECT_TRUE(sceneView->isPaused());
    EXPECT_TRUE(below->isPaused());
    std::vector<Node*> cells = PromoCell::children(
        popup->getUINode(), {CaiNiXiHuanView::kPanelName, CaiNiXiHuanView::kCellsName});
    ASSERT_GT(cells.size(), 5u) << "the layout has a cell more than the list";
    EXPECT_EQ(shownNames(cells), (std::set<std::string>{"h0", "h1", "h2", "h3", "h4"}));

    Node* close = PromoCell::child(popup->getUINode(),
                                   {CaiNiXiHuanView::kPanelName, CaiNiXiHuanView::kCloseName});
    stage.tap(PromoStage::centreOf(close));
    // At 0.3 s the pop-up is still moving out and the scene must stay paused; at 0.8 s in all it
    // is gone and the scene runs again.
    stage.advance(0.3f);
    EXPECT_TRUE(below->isPaused()) << "still sliding out";
    stage.advance(0.5f);
    EXPECT_FALSE(below->isPaused());
    EXPECT_FALSE(sceneView->isPaused());
    EXPECT_EQ(NuboUiLayer::getInstance()->getChildByName(CaiNiXiHuanView::kViewName), nullptr);
}

TEST(CaiNiXiHuanView, WithoutListsItKeepsWaitingAndItsMoreButtonStillOpensTheWall) {
    PromoStage stage;
    // The server runs with empty lists and the test fetches none, so there is no app to put into a
    // cell.
    stage.startServer();
    auto* popup = CaiNiXiHuanView::create();
    NuboUiLayer::getInstance()->addChild(popup);
    stage.advance(1);
    EXPECT_EQ(popup->getFilled(), 0);
    Node* more = PromoCell::child(popup->getUINode(),
                                  {CaiNiXiHuanView::kPanelName, CaiNiXiHuanView::kMoreName});
    stage.tap(PromoStage::centreOf(more));
    stage.step();
    EXPECT_NE(stage.scene()->getChildByName(AppView::kViewName), nullptr);
}

TEST(CaiNiXiHuanView, ALongNameShowsCutAndATapStillOpensTheAppOfTheFullName) {
    PromoStage stage;
    // Both names share their first 18 bytes.
    const std::string first = "ABCDEFGHIJKLMNOPQRst";
    const std::string second = "ABCDEFGHIJKLMNOPQRuv";
    // The lists are written by hand and startServer is called directly, because serveApps would
    // replace them with its own names.
    stage.lists = {{"1", PromoStage::apps("t", 1)},
                   {"2", PromoStage::apps("x", 1)},
                   {"5", {PromoApp{first, false, false}, PromoApp{second, true, false}}}};
    stage.startServer();
    stage.fetchListsAndIcons();
    auto* popup = CaiNiXiHuanView::create();
    NuboUiLayer::getInstance()->addChild(popup);
    stage.advance(kFillSeconds);

    for (Node* cell : PromoCell::children(
             popup->getUINode(), {CaiNiXiHuanView::kPanelName, CaiNiXiHuanView::kCellsName})) {
        if (!cell->isVisible()) {
            continue;
        }
        auto* label = dynamic_cast<Label*>(cell->getChildByName(PromoCell::kNameLabel));
        ASSERT_NE(label, nullptr);
        // Both apps end up with this same label, so the label cannot say which app a cell holds;
        // the cell's node name can.
        EXPECT_EQ(label->getString(), "ABCDEFGHIJKLMNOPQR");
        // Emptied before each tap, so the last recorded call belongs to this cell and not to the
        // one before.
        HostCalls::getInstance().clearCalls();
        stage.tap(PromoStage::centreOf(cell));
        ASSERT_FALSE(HostCalls::getInstance().calls().empty());
        EXPECT_EQ(std::get<std::string>(HostCalls::getInstance().calls().back().args.at(0)),
                  PromoApp{cell->getName()}.link());
    }
}

// The limit counts UTF-8 bytes, not characters, and nothing is added to mark a cut. The
// twenty-byte name simply loses its last two characters, while a name of exactly 18 bytes stays
// whole.
TEST(PromoCell, ShortNamesKeepWholeCharactersWithinEighteenBytes) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Short", "Short"},
        {"Exactly18BytesLong", "Exactly18BytesLong"},
        {"TwentyBytesLongName!", "TwentyBytesLongNam"},
        // Six characters of three bytes each fill the 18 bytes exactly.
        {"小公主的梦幻婚礼派对", "小公主的梦幻"},
        // Seventeen bytes, then a character that would end past the 18th byte.
        {"ABCDEFGHIJKLMNOPQ花园", "ABCDEFGHIJKLMNOPQ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PromoCell::shortName(c.name), c.shown) << c.name;
    }
}

std::vector<Node*> stripCells(AddMoreView* strip) {
    return PromoCell::children(strip->getUINode(), {AddMoreView::kCellsName});
}

// The labels sit under a node of their own, not inside the cells; a label and its cell are paired
// by having the same tag.
Label* stripLabel(AddMoreView* strip, Node* cell) {
    Node* names = PromoCell::child(strip->getUINode(), {AddMoreView::kNamesName});
    return dynamic_cast<Label*>(names->getChildByTag(cell->getTag()));
}

TEST(AddMoreView, ShowsOneNewAndTwoDifferentHotAppsThenWobbles) {
    PromoStage stage;
    stage.serveApps(1, 4, 5);
    stage.fetchListsAndIcons();
    auto* strip = AddMoreView::create();
    stage.scene()->addChild(strip);
    strip->play_anim();
    stage.advance(kFillSeconds);

    std::vector<Node*> cells = stripCells(strip);
    ASSERT_EQ(cells.size(), 3u);
    // The served names start with x for the xin list and h for huobao, so the first letter tells
    // which list a cell was filled from.
    EXPECT_EQ(cells[0]->getName().front(), 'x');
    EXPECT_EQ(cells[1]->getName().front(), 'h');
    EXPECT_EQ(cells[2]->getName().front(), 'h');
    EXPECT_NE(cells[1]->getName(), cells[2]->getName());
    for (Node* cell : cells) {
        EXPECT_EQ(stripLabel(strip, cell)->getString(), cell->getName());
        // A filled cell has no spinner child left at all; it is not merely hidden.
        EXPECT_EQ(cell->getChildByName(PromoCell::kSpinnerName), nullptr);
    }
    bool turned = false;
    // The rotation can be zero on any single frame, so up to 120 frames are watched and the first
    // turn ends the loop.
    for (int frame = 0; frame < 120 && !turned; ++frame) {
        stage.step();
        turned = cells[0]->getRotation() != 0;
    }
    EXPECT_TRUE(turned);
}

TEST(AddMoreView, WithNoNewAppTheFirstCellWaitsHiddenAndTheHotAppsStillShow) {
    PromoStage stage;
    stage.serveApps(1, 2, 3);
    installEveryNewApp(stage);
    stage.fetchListsAndIcons();
    auto* strip = AddMoreView::create();
    stage.scene()->addChild(strip);
    strip->play_anim();
    stage.advance(kFillSeconds);

    std::vector<Node*> cells = stripCells(strip);
    EXPECT_FALSE(cells[0]->isVisible());
    EXPECT_NE(cells[0]->getChildByName(PromoCell::kSpinnerName), nullptr);
    EXPECT_EQ(shownNames(cells).size(), 2u);
    // Only two cells are visible, yet the count is 3. It includes the waiting cell, so it cannot
    // be read as the number of apps shown.
    EXPECT_EQ(strip->getFilled(), 3);
}

TEST(AddMoreView, OpensWithinTheCellCircleOrOnTheInstallButtonOnly) {
    PromoStage stage;
    stage.serveApps(1, 1, 2);
    stage.fetchListsAndIcons();
    auto* strip = AddMoreView::create();
    // Placed away from the origin, so a touch compared without allowing for the strip's own
    // position would miss.
    strip->setPosition(100, 600);
    stage.scene()->addChild(strip);
    strip->play_anim();
    stage.advance(kFillSeconds);
    Node* cell = stripCells(strip)[1];
    HostCalls& host = HostCalls::getInstance();

    // The circle is measured from the cell's position, converted through its parent, so this point
    // is used in place of centreOf. Touches 76 and 74 units above it fall on either side of the
    // 75-unit edge.
    const Vec2 centre = cell->getParent()->convertToWorldSpace(cell->getPosition());
    host.clearCalls();
    stage.tap(centre + Vec2{0, 76});
    EXPECT_TRUE(host.calls().empty()) << "just outside the 75-unit circle";
    stage.tap(centre + Vec2{0, 74});
    EXPECT_EQ(host.calls().size(), 1u);

    host.clearCalls();
    // Install buttons have their own parent node too and are matched to the cell by tag. A tap on
    // one must send the same link as the cell would.
    Node* install = PromoCell::child(strip->getUINode(), {AddMoreView::kInstallName})
                        ->getChildByTag(cell->getTag());
    stage.tap(PromoStage::centreOf(install));
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(std::get<std::string>(host.calls().back().args.at(0)),
              PromoApp{cell->getName()}.link());
}

TEST(MoreGamesBtnView, TheIconCyclesThroughSevenPicturesSharedByEveryButton) {
    PromoStage stage;
    auto* first = MoreGamesBtnView::create();
    stage.scene()->addChild(first);
    // Reads the file name from the sprite itself, so it tells what a button displays, which may
    // differ from the shared counter.
    auto icon = [](MoreGamesView* view) {
        Node* button = PromoCell::child(view->getUINode(), {MoreGamesView::kButtonName});
        return dynamic_cast<Sprite*>(button->getChildByTag(MoreGamesView::kIconTag))->getFileName();
    };
    EXPECT_EQ(icon(first), "moregames/1.png");
    // Six ticks lead from picture 1 to 7, and the extra 0.01 s makes sure the sixth has happened
    // despite rounding. The seventh tick wraps round to 1.
    stage.advance(6 * MoreGamesView::kIconInterval + 0.01f);
    EXPECT_EQ(icon(first), "moregames/7.png");
    stage.advance(MoreGamesView::kIconInterval);
    EXPECT_EQ(icon(first), "moregames/1.png");
    auto* second = MoreGamesBtnView::create();
    stage.scene()->addChild(second);
    stage.advance(MoreGamesView::kIconInterval);
    // Each button ticked once, and each tick moved the one counter on.
    EXPECT_EQ(MoreGamesView::currentIconFile(), "moregames/3.png");
    // The counter stood at 1. The first button moved it to 2 and shows that; the second moved it
    // to 3 and shows that.
    EXPECT_EQ(icon(first), "moregames/2.png");
    EXPECT_EQ(icon(second), "moregames/3.png");
}

TEST(MoreGamesView, SlidesInThenOpensTheStripAndATapOpensTheWall) {
    PromoStage stage;
    auto* view = MoreGamesView::create();
    stage.scene()->addChild(view);
    Node* button = PromoCell::child(view->getUINode(), {MoreGamesView::kButtonName});
    auto* strip = dynamic_cast<AddMoreView*>(button->getChildByName(MoreGamesView::kStripName));
    ASSERT_NE(strip, nullptr);
    // Read before any frame runs, as the resting place the slide has to end on.
    const Vec2 home = button->getPosition();
    EXPECT_FALSE(button->isVisible());
    stage.advance(1.1f);
    EXPECT_TRUE(button->isVisible());
    // At 1.1 s the button is visible but still left of its resting place, and the strip waits. By
    // 1.6 s it stands exactly there, and only then is the strip open.
    EXPECT_LT(button->getPositionX(), home.x);
    EXPECT_FALSE(strip->isVisible());
    stage.advance(0.5f);
    EXPECT_EQ(button->getPositionX(), home.x);
    EXPECT_TRUE(strip->isVisible());

    stage.tap(PromoStage::centreOf(button));
    stage.step();
    EXPECT_NE(stage.scene()->getChildByName(AppView::kViewName), nullptr);
}

}  // namespace
}  // namespace nubo
