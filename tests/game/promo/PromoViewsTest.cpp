/*
 * Checks the promotion views as the whole program reaches them, through the back key and the
 * button bar. The stages are built with registered hooks, because the exit dialog and the
 * more-games button come from those. Results are read by counting scene children with a view's
 * name, so a second copy shows up as a count of 2.
 */
#include <gtest/gtest.h>

#include "PromoStage.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/promo/AppView.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/promo/TuiChuView.h"
#include "support/CatalogCheck.h"

namespace nubo {
namespace {

using test::PromoStage;

int childrenNamed(Node* parent, const std::string& name) {
    int count = 0;
    for (Node* child : parent->getChildren()) {
        count += child->getName() == name ? 1 : 0;
    }
    return count;
}

TEST(PromoViews, ThreeBackPressesOpenOneExitDialogAndAFreshOneAfterItCloses) {
    PromoStage stage(PromoStage::Hooks::Registered);
    stage.startServer();
    for (int press = 0; press < 3; ++press) {
        stage.backKey();
        // The dialog gets 0.2 s between presses, so the second and third press arrive while it is
        // already in the scene.
        stage.advance(0.2f);
    }
    EXPECT_EQ(childrenNamed(stage.scene(), TuiChuView::kViewName), 1);

    auto* dialog = dynamic_cast<TuiChuView*>(stage.scene()->getChildByName(TuiChuView::kViewName));
    ASSERT_NE(dialog, nullptr);
    stage.tap(PromoStage::centreOf(dialog->getUINode()->getChildByName(TuiChuView::kCloseName)));
    // The closing animation must finish first; the next back press is meant to find no dialog.
    stage.advance(1);
    EXPECT_EQ(childrenNamed(stage.scene(), TuiChuView::kViewName), 0);
    stage.backKey();
    stage.step();
    EXPECT_EQ(childrenNamed(stage.scene(), TuiChuView::kViewName), 1);
}

TEST(PromoViews, TheBarsMoreGamesButtonOpensTheWall) {
    PromoStage stage(PromoStage::Hooks::Registered);
    stage.startServer();
    NuboButtonLayer* bar = NuboButtonLayer::getInstance();
    bar->setVisible(true);
    MoreGamesBtnView* button = nullptr;
    for (Node* child : bar->getChildren()) {
        // Keeps the first match, since a later child is not even cast once the button is found.
        button = button != nullptr ? button : dynamic_cast<MoreGamesBtnView*>(child);
    }
    ASSERT_NE(button, nullptr);
    Node* sprite = button->getUINode()->getChildByName(MoreGamesView::kButtonName);
    stage.tap(PromoStage::centreOf(sprite));
    stage.advance(0.1f);
    EXPECT_EQ(childrenNamed(stage.scene(), AppView::kViewName), 1);
}

TEST(PromoViews, WhatEachViewSaysItLoadsIsInTheSamplePack) {
    PromoStage stage(PromoStage::Hooks::Registered);
    const ContentReport report =
        test::checkStatements({"AppView", "TuiChuView", "CaiNiXiHuanView", "AddMoreView",
                               "MoreGamesView", "MoreGamesBtnView"});
    // Guards against a run that passes because it looked at no nodes.
    EXPECT_GT(report.nodesChecked, 0);
}

}  // namespace
}  // namespace nubo
