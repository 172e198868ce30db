/*
 * Checks that the banner comes back exactly once, when the last of two stacked promotion views has
 * gone. Each test opens a dialog or pop-up, opens the app wall from its button, and closes the two
 * in one order or the other. After each close it counts the showBanner calls recorded by the
 * shared HostCalls, which the fixture empties before the test body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PromoStage.h"
#include "engine/host/HostCalls.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboUiLayer.h"
#include "game/promo/AppView.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/promo/PromoCell.h"
#include "game/promo/TuiChuView.h"

namespace nubo {
namespace {

using test::PromoStage;

// Counts the calls instead of asking whether there was one, because a banner shown twice must fail
// as well.
long bannerShows() {
    const auto& calls = HostCalls::getInstance().calls();
    return std::count_if(calls.begin(), calls.end(),
                         [](const HostCallRecord& call) { return call.name == "showBanner"; });
}

// The wedding show, where the banner is shown at all.
class PromoBanner : public ::testing::Test {
protected:
    void SetUp() override {
        stage_.startServer();
        NuboScreenManager::getInstance().CurrentScene = CS_SHOW;
        // Cleared last, so calls recorded while the stage launched do not enter the counts.
        HostCalls::getInstance().clearCalls();
    }

    // The 1.5 s lets an opening or closing animation run out, so a closed view has left the tree
    // before the caller looks for it.
    void tapAndSettle(Node* node) {
        stage_.tap(PromoStage::centreOf(node));
        stage_.advance(1.5f);
    }

    void closeWall() {
        tapAndSettle(stage_.find("apps_shu_close/close"));
        ASSERT_EQ(stage_.scene()->getChildByName(AppView::kViewName), nullptr);
    }

    PromoStage stage_;
};

TEST_F(PromoBanner, ComesBackWhenTheExitDialogClosesAfterTheWallOverIt) {
    auto* dialog = TuiChuView::create();
    stage_.scene()->addChild(dialog);
    stage_.advance(1);
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("hideBanner"));
    tapAndSettle(PromoCell::child(dialog->getUINode(), {TuiChuView::kMoreAppsName}));
    ASSERT_NE(stage_.scene()->getChildByName(AppView::kViewName), nullptr);

    closeWall();
    EXPECT_EQ(bannerShows(), 0) << "the exit dialog is still open";
    tapAndSettle(PromoCell::child(dialog->getUINode(), {TuiChuView::kCloseName}));
    EXPECT_EQ(stage_.scene()->getChildByName(TuiChuView::kViewName), nullptr);
    // The full path is dialog open, wall open, wall closed with 0 shows, dialog closed with 1.
    EXPECT_EQ(bannerShows(), 1);
}

TEST_F(PromoBanner, ComesBackWhenTheRecommendationClosesAfterTheWallItOpened) {
    auto* popup = CaiNiXiHuanView::create();
    NuboUiLayer::getInstance()->addChild(popup);
    stage_.advance(1);
    // The panel pointer stays usable across the wall's opening and closing because the pop-up
    // remains in the UI layer underneath.
    Node* panel = PromoCell::child(popup->getUINode(), {CaiNiXiHuanView::kPanelName});
    tapAndSettle(panel->getChildByName(CaiNiXiHuanView::kMoreName));
    ASSERT_NE(stage_.scene()->getChildByName(AppView::kViewName), nullptr);

    closeWall();
    EXPECT_EQ(bannerShows(), 0) << "the recommendation is still open";
    tapAndSettle(panel->getChildByName(CaiNiXiHuanView::kCloseName));
    EXPECT_EQ(NuboUiLayer::getInstance()->getChildByName(CaiNiXiHuanView::kViewName), nullptr);
    EXPECT_EQ(bannerShows(), 1);
}

TEST_F(PromoBanner, StaysHiddenWhileTheRecommendationClosesUnderAnOpenWall) {
    auto* popup = CaiNiXiHuanView::create();
    NuboUiLayer::getInstance()->addChild(popup);
    stage_.advance(1);
    Node* panel = PromoCell::child(popup->getUINode(), {CaiNiXiHuanView::kPanelName});
    tapAndSettle(panel->getChildByName(CaiNiXiHuanView::kMoreName));
    // The wall takes every touch now, so the pop-up under it is closed the way a scene change
    // would take it away.
    popup->removeFromParent();
    EXPECT_EQ(bannerShows(), 0) << "the wall is still open";
    // Here the wall is the last to go, so its closing brings the banner back; in the tests above
    // it was the view below.
    closeWall();
    EXPECT_EQ(bannerShows(), 1);
}

}  // namespace
}  // namespace nubo
