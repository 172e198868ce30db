/*
 * Runs the promo dialog on a test stage with served app lists, simulated time, and taps and
 * presses at node centres. Most tests serve and fetch the lists first, then open the dialog and
 * let time pass so that its cells fill before anything is read from them. Results are read from
 * the dialog's named child nodes, from the scene it hangs in and from the calls recorded by the
 * shared HostCalls object. A small probe placed beneath the dialog shows whether a touch leaks
 * through to the game.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PromoStage.h"
#include "engine/host/HostCalls.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "game/frame/NuboMainLayer.h"
#include "game/promo/AppView.h"
#include "game/promo/PromoCell.h"
#include "game/promo/TuiChuView.h"
#include "support/CaseNames.h"

namespace nubo {
namespace {

using test::PromoStage;

// Stage time that passes between opening a dialog and looking at its cells, so that the icons are
// in place by then.
constexpr float kFillSeconds = 2;

// The scene takes the dialog as a child, so use the returned pointer only while the dialog is
// still in the scene.
TuiChuView* openDialog(PromoStage& stage) {
    TuiChuView* dialog = TuiChuView::create();
    stage.scene()->addChild(dialog);
    return dialog;
}

std::vector<Node*> cellsOf(TuiChuView* dialog) {
    return PromoCell::children(dialog->getUINode(), {TuiChuView::kCellsName});
}

Node* button(TuiChuView* dialog, const char* name) {
    return PromoCell::child(dialog->getUINode(), {name});
}

struct DrawCase {
    const char* name;
    int apps;
    int shown;
};

class TuiChuViewDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(TuiChuViewDraws, ShowsUpToThreeDifferentAppsAndKeepsSpinnersInTheRest) {
    const DrawCase& c = GetParam();
    PromoStage stage;
    stage.serveApps(c.apps, 1, 1);
    stage.fetchListsAndIcons();
    TuiChuView* dialog = openDialog(stage);
    stage.advance(kFillSeconds);

    std::set<std::string> shown;
    // Hidden cells are skipped, and the set folds equal names together. Three visible cells named
    // t1, t1 and t2 would therefore count as 2 and fail a case that expects 3.
    for (Node* cell : cellsOf(dialog)) {
        if (cell->isVisible()) {
            shown.insert(cell->getName());
            EXPECT_EQ(cell->getName().rfind("t", 0), 0u) << cell->getName();
        }
    }
    EXPECT_EQ(static_cast<int>(shown.size()), c.shown) << "every app at most once";
    Node* loading = button(dialog, TuiChuView::kLoadingNodeName);
    ASSERT_NE(loading, nullptr);
    // Each drawn app takes the place of one spinner: with two apps, 3 - 2 = 1 spinner is left.
    EXPECT_EQ(static_cast<int>(loading->getChildrenCount()), 3 - c.shown);
}

INSTANTIATE_TEST_SUITE_P(Lists, TuiChuViewDraws,
                         ::testing::Values(DrawCase{"OneApp", 1, 1}, DrawCase{"TwoApps", 2, 2},
                                           DrawCase{"FiveApps", 5, 3}),
                         test::namedBy(&DrawCase::name));

// Six openings only have to give two different orders, so repeats among them are fine. The test
// fails when all six draw the same order.
TEST(TuiChuView, DrawsADifferentOrderOnDifferentOpenings) {
    PromoStage stage;
    stage.serveApps(5, 1, 1);
    stage.fetchListsAndIcons();
    std::set<std::vector<int>> orders;
    for (int opening = 0; opening < 6; ++opening) {
        TuiChuView* dialog = openDialog(stage);
        stage.advance(kFillSeconds);
        orders.insert(dialog->getPool().drawn());
        // The dialog goes before the next one opens, so the openings do not pile up in the scene.
        dialog->removeFromParent();
    }
    EXPECT_GT(orders.size(), 1u);
}

// Counts the touches that reach the game below the dialog.
class TouchProbe {
public:
    explicit TouchProbe(Node* under) {
        listener_ = EventListenerTouchOneByOne::create();
        // The callback holds this, so the probe must stay at its address while touches can arrive.
        listener_->onTouchBegan = [this](Touch*, Event*) {
            ++touches_;
            return true;
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_.get(), under);
    }
    int touches() const { return touches_; }

private:
    RefPtr<EventListenerTouchOneByOne> listener_;
    int touches_ = 0;
};

TEST(TuiChuView, CloseWorksWithoutListsAndNothingBelowHearsATouch) {
    PromoStage stage;
    stage.startServer();
    Node* sceneView = nubo::create<Node>();
    sceneView->setContentSize({720, 1280});
    NuboMainLayer::getInstance()->addUINode(sceneView);
    TouchProbe probe(sceneView);
    TuiChuView* dialog = openDialog(stage);
    stage.advance(1);

    stage.tap({20, 20});
    stage.advance(1);
    EXPECT_EQ(stage.scene()->getChildByName(TuiChuView::kViewName), dialog);
    EXPECT_EQ(probe.touches(), 0);

    // The finger goes down on the close button and comes up in the corner. The dialog must still
    // be gone, so the start of the touch decides, not its end.
    stage.press(PromoStage::centreOf(button(dialog, TuiChuView::kCloseName)));
    stage.release({20, 20});
    stage.advance(1);
    EXPECT_EQ(stage.scene()->getChildByName(TuiChuView::kViewName), nullptr);
    EXPECT_EQ(probe.touches(), 0);
}

TEST(TuiChuView, ButtonsLeaveTheGameOpenTheWallOnTopAndOpenATappedApp) {
    PromoStage stage;
    stage.serveApps(3, 1, 1);
    stage.fetchListsAndIcons();
    TuiChuView* dialog = openDialog(stage);
    stage.advance(kFillSeconds);
    HostCalls& host = HostCalls::getInstance();
    // Forgets calls made during setup, so the onExit found below can only come from the tap.
    host.clearCalls();

    stage.tap(PromoStage::centreOf(button(dialog, TuiChuView::kExitName)));
    EXPECT_TRUE(host.wasCalled("onExit"));
    EXPECT_EQ(stage.scene()->getChildByName(TuiChuView::kViewName), dialog) << "it stays";

    Node* cell = cellsOf(dialog).front();
    const std::string app = cell->getName();
    stage.tap(PromoStage::centreOf(cell));
    ASSERT_FALSE(host.calls().empty());
    EXPECT_EQ(std::get<std::string>(host.calls().back().args.at(0)),
              "market://details?id=test." + app);

    stage.tap(PromoStage::centreOf(button(dialog, TuiChuView::kMoreAppsName)));
    stage.advance(1);
    auto* wall = dynamic_cast<AppView*>(stage.scene()->getChildByName(AppView::kViewName));
    ASSERT_NE(wall, nullptr);
    // The wall sees the touch first: a tap where the dialog's close button is under it does
    // not close the dialog.
    stage.tap(PromoStage::centreOf(button(dialog, TuiChuView::kCloseName)));
    stage.advance(1);
    EXPECT_EQ(stage.scene()->getChildByName(TuiChuView::kViewName), dialog);
}

}  // namespace
}  // namespace nubo
