#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <vector>

#include "PromoStage.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboBaseView.h"
#include "game/frame/NuboUiLayer.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/AppManager.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/promo/PromoCell.h"
#include "game/promo/PromoPicker.h"
#include "game/promo/TuiChuView.h"
#include "support/CaseNames.h"

namespace nubo {
namespace {

using test::PromoStage;

// Long enough for a waiting cell to have looked for its icon many times over.
constexpr float kWaitSeconds = 1;
// The apps listed for the tuichu, xin and huobao lists.
constexpr int kExitApps = 5;
constexpr int kNewApps = 3;
constexpr int kHotApps = 5;

// The icon picture a view put into its target: added from a texture at z-order -1.
Sprite* iconIn(Node* target) {
    for (Node* child : target->getChildren()) {
        if (child->getLocalZOrder() == -1) {
            return dynamic_cast<Sprite*>(child);
        }
    }
    return nullptr;
}

// The icon the app-list service holds for the app of that name, in whichever list it is.
Texture* storedIcon(const std::string& name) {
    AppManager* apps = AppManager::getInstance();
    for (const std::vector<APP_TYPE>* list :
         {&apps->getTuiChuApps(), &apps->getXinApps(), &apps->getHuoBaoApps()}) {
        if (const APP_TYPE* record = PromoCell::findByName(*list, name)) {
            return record->icon.get();
        }
    }
    return nullptr;
}

bool near(Vec2 a, Vec2 b) {
    return a.distance(b) < 0.01f;
}

// A promotion view as this test sees it: how it is opened, where its cells are, where a cell's
// icon goes and whether the cell's spinner shows.
struct WaitCase {
    const char* name;
    std::function<NuboBaseView*(PromoStage&)> open;
    std::function<std::vector<Node*>(NuboBaseView* view)> cells;
    std::function<Node*(Node* cell)> iconTarget;
    std::function<bool(NuboBaseView* view, Node* cell)> spinnerShown;
    // How many cells show an app once every icon is in.
    int filledCells;
};

// Failure messages name the view rather than dump the functions' bytes.
void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<WaitCase> kViews = {
    {"ExitDialog",
     [](PromoStage& stage) -> NuboBaseView* {
         TuiChuView* dialog = TuiChuView::create();
         stage.scene()->addChild(dialog);
         return dialog;
     },
     [](NuboBaseView* view) {
         return PromoCell::children(view->getUINode(), {TuiChuView::kCellsName});
     },
     [](Node* cell) { return cell; },
     [](NuboBaseView* view, Node* cell) {
         Node* loading = PromoCell::child(view->getUINode(), {TuiChuView::kLoadingNodeName});
         Node* spinner = loading == nullptr ? nullptr : loading->getChildByTag(cell->getTag());
         return spinner != nullptr && spinner->isVisible();
     },
     TuiChuView::kShownApps},
    {"YouMayAlsoLikePopUp",
     [](PromoStage&) -> NuboBaseView* {
         CaiNiXiHuanView* popup = CaiNiXiHuanView::create();
         NuboUiLayer::getInstance()->addChild(popup);
         return popup;
     },
     [](NuboBaseView* view) {
         return PromoCell::children(view->getUINode(),
                                    {CaiNiXiHuanView::kPanelName, CaiNiXiHuanView::kCellsName});
     },
     [](Node* cell) { return cell->getChildByName(PromoCell::kFrameName); },
     // The pop-up has one spinner, which sits over the frame of the cell that waits.
     [](NuboBaseView* view, Node* cell) {
         Node* layout = view->getUINode();
         Node* spinner = layout->getChildByName(PromoCell::kSpinnerName);
         Node* frame = cell->getChildByName(PromoCell::kFrameName);
         return spinner != nullptr && spinner->isVisible() &&
                near(spinner->getPosition(), PromoCell::positionIn(frame, layout));
     },
     kHotApps},
    {"Strip",
     [](PromoStage& stage) -> NuboBaseView* {
         AddMoreView* strip = AddMoreView::create();
         stage.scene()->addChild(strip);
         strip->play_anim();
         return strip;
     },
     [](NuboBaseView* view) {
         return PromoCell::children(view->getUINode(), {AddMoreView::kCellsName});
     },
     [](Node* cell) { return cell; },
     [](NuboBaseView*, Node* cell) {
         Node* spinner = cell->getChildByName(PromoCell::kSpinnerName);
         return spinner != nullptr && spinner->isVisible();
     },
     AddMoreView::kStripCells},
};

class PromoIconWaitViews : public ::testing::TestWithParam<WaitCase> {
protected:
    // Opens the view on listed apps whose icons the server holds back, and checks that its
    // first cell waits on its spinner through many looks and that no cell shows an icon.
    NuboBaseView* openWaiting() {
        const WaitCase& c = GetParam();
        stage_.serveApps(kExitApps, kNewApps, kHotApps);
        stage_.holdIcons(true);
        stage_.fetchLists();
        NuboBaseView* view = c.open(stage_);
        stage_.advance(kWaitSeconds);
        cells_ = c.cells(view);
        if (static_cast<int>(cells_.size()) < c.filledCells) {
            ADD_FAILURE() << "the layout has only " << cells_.size() << " cells";
            return view;
        }
        EXPECT_TRUE(c.spinnerShown(view, cells_.front()));
        for (Node* cell : cells_) {
            EXPECT_EQ(iconIn(c.iconTarget(cell)), nullptr) << cell->getName();
        }
        return view;
    }

    PromoStage stage_;
    std::vector<Node*> cells_;
};

TEST_P(PromoIconWaitViews, CellsWaitOnTheirSpinnersAndShowTheIconsThatArriveLater) {
    const WaitCase& c = GetParam();
    NuboBaseView* view = openWaiting();
    ASSERT_FALSE(HasFailure());

    stage_.holdIcons(false);
    const std::vector<Node*> filled(cells_.begin(), cells_.begin() + c.filledCells);
    auto shows = [&](Node* cell) { return iconIn(c.iconTarget(cell)) != nullptr; };
    EXPECT_TRUE(stage_.stepUntil([&] { return std::all_of(filled.begin(), filled.end(), shows); }));
    std::set<std::string> apps;
    for (Node* cell : filled) {
        Sprite* icon = iconIn(c.iconTarget(cell));
        ASSERT_NE(icon, nullptr) << cell->getName();
        EXPECT_EQ(icon->getTexture(), storedIcon(cell->getName())) << cell->getName();
        EXPECT_TRUE(cell->isVisible()) << cell->getName();
        EXPECT_FALSE(c.spinnerShown(view, cell)) << cell->getName();
        apps.insert(cell->getName());
    }
    EXPECT_EQ(static_cast<int>(apps.size()), c.filledCells) << "every app at most once";
}

TEST_P(PromoIconWaitViews, AListEmptiedWhileACellWaitsEndsTheWaitQuietly) {
    const WaitCase& c = GetParam();
    NuboBaseView* view = openWaiting();
    ASSERT_FALSE(HasFailure());

    // The service starting over drops its lists, so the waiting cell's index is past the end.
    AppManager::getInstance()->reset();
    stage_.holdIcons(false);
    stage_.advance(kWaitSeconds);
    EXPECT_EQ(view->getNumberOfRunningActions(), 0u) << "no look is scheduled any more";
    for (Node* cell : cells_) {
        EXPECT_EQ(iconIn(c.iconTarget(cell)), nullptr) << cell->getName();
    }
}

INSTANTIATE_TEST_SUITE_P(Views, PromoIconWaitViews, ::testing::ValuesIn(kViews),
                         test::namedBy(&WaitCase::name));

TEST(PromoPicker, HandsThreeCellsThreeDifferentAppsOfFiveAndThenNoCell) {
    PromoStage stage;
    stage.serveApps(kExitApps, 1, 1);
    stage.fetchLists();
    Node* row = nubo::create<Node>();
    stage.scene()->addChild(row);
    for (int i = 0; i < 3; ++i) {
        row->addChild(nubo::create<Node>());
    }
    const std::vector<Node*> cells = row->getChildren();
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        Random::seed(seed);
        PromoPicker picker(PromoIconWait::List::TuiChu);
        picker.refill();
        std::set<int> apps;
        for (Node* cell : cells) {
            const PromoPicker::Pick pick = picker.next(cells);
            EXPECT_EQ(pick.cell, cell) << "seed " << seed;
            EXPECT_TRUE(pick.index >= 0 && pick.index < kExitApps) << pick.index;
            apps.insert(pick.index);
        }
        EXPECT_EQ(apps.size(), cells.size()) << "seed " << seed;
        EXPECT_EQ(picker.next(cells).cell, nullptr);
    }
}

}  // namespace
}  // namespace nubo
