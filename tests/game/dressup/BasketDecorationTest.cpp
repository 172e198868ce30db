#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/MissingLookups.h"
#include "engine/scene/Sprite.h"
#include "game/dressup/BasketDressUpList.h"
#include "game/dressup/BasketDressUpListView.h"
#include "game/dressup/BasketDressUpTool1View.h"
#include "game/dressup/BasketDressUpToolView.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/LockView.h"
#include "game/steps/MapManager.h"
#include "support/CaseNames.h"
#include "tests/game/dressup/DecorationStage.h"
#include "tests/game/dressup/LookStage.h"

namespace nubo::test {
namespace {

using Lines = std::vector<std::string>;

TEST(BasketDecoration, ReenteringKeepsTheChoicesButEmptiesTheBasket) {
    NuboData& data = NuboData::getInstance();
    DecorationStage first;
    data.setDressBasketDiBu(4);
    data.setDressBasketHuaBian(3);
    data.setDressBasketGuaJian(2);
    data.setDressBasketZhuangShi(5);
    data.setDressBasketHuaBan(6);

    NuboScreenManager::getInstance().changeScene(CS_BASKET_DRESSUP, false);
    first.step();
    EXPECT_EQ(LookStage::drawn(first.basketSlot(LookCatalog::kDiBuSlot)),
              Lines{"sprite 2/1/dianbu4.png"});
    EXPECT_EQ(LookStage::drawn(first.basketSlot(LookCatalog::kHuaBianSlot)),
              Lines{"sprite 2/1/huabian3.png"});
    EXPECT_EQ(LookStage::drawn(first.basketSlot(LookCatalog::kGuaJianSlot)),
              Lines{"sprite 2/1/zhuangshi2.png"});
    EXPECT_EQ(LookStage::drawn(first.basketSlot(LookCatalog::kZhuangShiSlot)),
              Lines{"sprite 2/1/zhuangshihua5.png"});
    EXPECT_TRUE(first.basketSlot(LookCatalog::kHuaBanSlot)->getChildren().empty());
    EXPECT_EQ(data.getDressBasketHuaBan(), 0);
    // Drawn on entry without a sparkle; the next button waits for the confirm button.
    EXPECT_EQ(LookStage::plays(first, NuboEffectManager::kDressUpSound), 0);
    EXPECT_FALSE(first.find(NuboButtonLayer::kNextName)->isVisible());
    EXPECT_TRUE(MissingLookups::empty());
}

struct ListCase {
    std::string label;
    BASKET_DRESS_UP_LIST list;
    int (NuboData::*choice)() const;
    const char* slot;
    // What item 2 draws, and what the clear icon leaves.
    std::string itemTwo;
    int cleared;
};

class BasketDecorationList : public testing::TestWithParam<ListCase> {};

TEST_P(BasketDecorationList, ToolOpensItsListWhoseItemsFlyOntoTheBasketAndClearAtOnce) {
    const ListCase& c = GetParam();
    const BasketDressUpList& entry = *BasketDressUpList::find(c.list);
    DecorationStage stage;
    stage.openList(entry.toolName);

    const auto& icons = stage.view()->getListView()->getIcons();
    ASSERT_EQ(icons.size(), 9u);
    EXPECT_TRUE(stage.view()->getListView()->isVisible());
    EXPECT_EQ(icons[0]->getFileName(), BasketDressUpListView::kClearFile);
    EXPECT_EQ(icons[0]->getIconName(), "");
    for (int n = 1; n <= 8; ++n) {
        const auto& icon = icons[static_cast<std::size_t>(n)];
        EXPECT_EQ(icon->getIconNum(), n);
        EXPECT_EQ(icon->getIconStyle(), c.list);
        EXPECT_EQ(icon->getIconName(), n <= 5 ? entry.lockKey : "") << "item " << n;
        EXPECT_EQ(icon->getFileName(), entry.iconPrefix + std::to_string(n) + ".png");
    }

    stage.chooseItem("item2");
    NuboData& data = NuboData::getInstance();
    EXPECT_EQ((data.*c.choice)(), 2);
    EXPECT_EQ(LookStage::drawn(stage.basketSlot(c.slot)), Lines{"sprite " + c.itemTwo});
    EXPECT_EQ(LookStage::plays(stage, NuboEffectManager::kDressUpSound), 1);

    stage.chooseItem("clear");
    EXPECT_EQ((data.*c.choice)(), c.cleared);
    EXPECT_EQ(stage.basketSlot(c.slot)->getChildren().size(), c.cleared > 0 ? 1u : 0u);
    EXPECT_TRUE(MissingLookups::empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, BasketDecorationList,
    testing::Values(ListCase{"base resets to 1", BASKET_DIBU, &NuboData::getDressBasketDiBu,
                             LookCatalog::kDiBuSlot, "2/1/dianbu2.png", 1},
                    ListCase{"rim comes off", BASKET_HUABIAN, &NuboData::getDressBasketHuaBian,
                             LookCatalog::kHuaBianSlot, "2/1/huabian2.png", 0},
                    ListCase{"pendant comes off", BASKET_GUAJIAN, &NuboData::getDressBasketGuaJian,
                             LookCatalog::kGuaJianSlot, "2/1/zhuangshi2.png", 0},
                    ListCase{"flowers come off", BASKET_ZHUANGSHI,
                             &NuboData::getDressBasketZhuangShi, LookCatalog::kZhuangShiSlot,
                             "2/1/zhuangshihua2.png", 0}),
    namedBy(&ListCase::label));

TEST(BasketDecoration, AnItemPulledOutOfTheListFliesFromWhereItWasDropped) {
    DecorationStage stage;
    stage.openList("zhuangshi");
    Node* icon = stage.listIcon("item2");
    Vec2 at = icon->convertToWorldSpace(
        {icon->getContentSize().width / 2, icon->getContentSize().height / 2});
    Vec2 drop{200, 900};
    stage.press(at);
    stage.move(at - Vec2{40, 0});
    stage.move(at - Vec2{120, 0});
    stage.move(drop);
    stage.release(drop);
    std::vector<Node*> copies = LookStage::flyingCopies("2/2/zhuangshihua_ui2.png");
    ASSERT_FALSE(copies.empty());
    EXPECT_NEAR(copies.back()->getPositionX(), drop.x, 1);
    EXPECT_NEAR(copies.back()->getPositionY(), drop.y, 1);
    stage.advance(0.7f);
    EXPECT_EQ(LookStage::drawn(stage.basketSlot(LookCatalog::kZhuangShiSlot)),
              Lines{"sprite 2/1/zhuangshihua2.png"});
}

TEST(BasketDecoration, ConfirmSwapsTheShelvesShowsNextAndOpensStepThreeAndTrophyTwo) {
    DecorationStage stage;
    Node* next = stage.find(NuboButtonLayer::kNextName);
    // A tap beside the button confirms nothing.
    stage.tap(DecorationStage::worldOf(stage.sure()) + Vec2{0, 200});
    EXPECT_TRUE(stage.sure()->isVisible());
    EXPECT_FALSE(stage.view()->getTool1View()->isVisible());
    stage.openList("dibu");
    EXPECT_TRUE(stage.view()->getListView()->isVisible());
    EXPECT_FALSE(next->isVisible());

    stage.confirm();
    EXPECT_FALSE(stage.sure()->isVisible());
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(MapManager::getInstance().getMap(3).open);
    EXPECT_TRUE(TrophyManager::getInstance().getTrophy(2).open);
    EXPECT_FALSE(stage.view()->getToolView()->isVisible());
    EXPECT_EQ(stage.view()->getToolView()->getPosition(), Vec2(-680, 0));
    EXPECT_TRUE(stage.view()->getTool1View()->isVisible());
    EXPECT_EQ(stage.view()->getTool1View()->getPosition(), Vec2(0, 0));
    stage.advance(0.6f);
    EXPECT_FALSE(stage.view()->getListView()->isVisible());
    EXPECT_EQ(stage.view()->getTool1View()->getCurrentPage(), 1);
    EXPECT_TRUE(MissingLookups::empty());
}

TEST(BasketDecoration, LockedPetalsWearTheirBadgeAndStayOnTheShelf) {
    DecorationStage stage;
    stage.confirm();
    stage.advance(0.5f);
    for (int tag : {2, 5}) {
        EXPECT_NE(stage.petal(tag)->getChildByName(LockView::kViewName), nullptr) << tag;
    }
    EXPECT_EQ(stage.petal(3)->getChildByName(LockView::kViewName), nullptr);

    Vec2 over = DecorationStage::worldOf(stage.view()->getBasket());
    stage.pickUpPetal(2);
    stage.move(over);
    stage.release(over);
    stage.advance(0.5f);
    EXPECT_EQ(NuboData::getInstance().getDressBasketHuaBan(), 0);
}

TEST(BasketDecoration, APetalGoesInTheMomentItIsOverTheBasketAndStaysWhenLetGoOutside) {
    DecorationStage stage;
    stage.confirm();
    stage.advance(0.5f);
    NuboData& data = NuboData::getInstance();
    Node* basket = stage.view()->getBasket();
    Vec2 over = DecorationStage::worldOf(basket);

    stage.pickUpPetal(3);
    stage.move(over);
    EXPECT_EQ(data.getDressBasketHuaBan(), 3);
    EXPECT_EQ(LookStage::drawn(stage.basketSlot(LookCatalog::kHuaBanSlot)),
              Lines{"sprite 2/1/huangban3.png"});
    stage.move({20, 900});
    stage.release({20, 900});
    stage.advance(0.5f);
    EXPECT_EQ(data.getDressBasketHuaBan(), 3);
    EXPECT_TRUE(stage.petal(3)->isVisible());

    // A second kind replaces the first.
    stage.pickUpPetal(4);
    stage.move(over);
    stage.release(over);
    stage.advance(0.5f);
    EXPECT_EQ(data.getDressBasketHuaBan(), 4);
    EXPECT_EQ(LookStage::drawn(stage.basketSlot(LookCatalog::kHuaBanSlot)),
              Lines{"sprite 2/1/huangban4.png"});
}

}  // namespace
}  // namespace nubo::test
