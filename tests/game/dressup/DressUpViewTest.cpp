/*
 * Tests the girl's dress-up scene from entry to the landing of a chosen item. A test opens a
 * category from the shelf, taps or drags an icon, and then compares three things: the choice
 * stored in NuboData, what the slot shows and how many sparkle sounds were played. The stored
 * choice and the slot differ while a copy is in flight, so many checks depend on how far time was
 * advanced. A table test covers the contents of the five lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dressup/DressUpListView.h"
#include "game/dressup/DressUpToolView.h"
#include "game/dressup/DressUpView.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/LookScene.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectManager.h"
#include "game/steps/MapManager.h"
#include "support/CaseNames.h"
#include "tests/game/dressup/DressSceneStage.h"
#include "tests/game/dressup/LookStage.h"

namespace nubo::test {
namespace {

using Lines = std::vector<std::string>;

// Holds the stage and the shortcuts shared by the plain and the parameterized fixture. The stage
// is a member, so the scene has already been entered when a test body starts, and each test gets a
// new one.
class DressUpScene {
public:
    DressUpView* view() const { return stage.view<DressUpView>(); }
    Node* slot(LookKind kind, std::size_t index = 0) const { return view()->getSlot(kind, index); }
    Lines drawn(LookKind kind, std::size_t index = 0) const {
        return DressSceneStage::drawn(slot(kind, index));
    }
    void open(const char* tool) { stage.openList(view()->getToolView()->getUINode(), tool); }
    DressUpListView* list() const { return view()->getListView(); }
    Node* icon(int num) const { return DressSceneStage::icon(list(), num); }
    // Counts over the whole call log since the stage was made, by searching for the sound's name
    // within the file path. The total does not go back to 0, so a test with an earlier landing
    // compares against a count taken before.
    int dressSounds() const {
        int count = 0;
        for (const auto& call : stage.audio().calls()) {
            count += call.file.find(NuboEffectManager::kDressUpSound) != std::string::npos;
        }
        return count;
    }

    DressSceneStage stage{CS_DRESSUP};
};

class DressUpViewTest : public testing::Test, public DressUpScene {};

TEST_F(DressUpViewTest, EntersWithHairDressAndShoesOneAndNothingElseWithoutSparkles) {
    EXPECT_EQ(drawn(LookKind::TouFa, 0), Lines{"sprite 3/1/toufa_qian1.png"});
    EXPECT_EQ(drawn(LookKind::TouFa, 1), Lines{"skeleton toufa_hou1"});
    EXPECT_EQ(drawn(LookKind::LianYiQun), Lines{"sprite 3/1/yifu1.png"});
    EXPECT_EQ(drawn(LookKind::XieZi), Lines{"sprite 3/1/xie1.png"});
    EXPECT_EQ(drawn(LookKind::TouShi), Lines{});
    EXPECT_EQ(drawn(LookKind::XiangLian), Lines{});
    EXPECT_EQ(dressSounds(), 0);
    EXPECT_FALSE(list()->isVisible());
}

TEST_F(DressUpViewTest, EnteringOpensStepFourAndTrophyThree) {
    // The step and the trophy after the expected ones are checked as well, so that opening too
    // many is noticed.
    EXPECT_TRUE(MapManager::getInstance().getMap(DressUpView::kOpensStep).open);
    EXPECT_FALSE(MapManager::getInstance().getMap(DressUpView::kOpensStep + 1).open);
    EXPECT_TRUE(TrophyManager::getInstance().getTrophy(DressUpView::kOpensTrophy).open);
    EXPECT_FALSE(TrophyManager::getInstance().getTrophy(DressUpView::kOpensTrophy + 1).open);
}

TEST_F(DressUpViewTest, ClearIconTakesTheOrnamentOffAtOnce) {
    open(LookCatalog::kTouShiSlot);
    stage.chooseIcon(list(), 2);
    ASSERT_EQ(drawn(LookKind::TouShi), Lines{"sprite 3/1/toushi2.png"});
    // Ornament 2 has already sparkled on landing, so later checks compare with this count and not
    // with 0.
    int sounds = dressSounds();

    stage.tapNode(icon(0));
    // No time has been advanced since the tap: the choice and the slot must change within the tap
    // itself, and no copy of the clear icon may be flying. The second that follows would bring out
    // a sparkle that came late.
    EXPECT_EQ(NuboData::getInstance().getDressTouShi(), 0);
    EXPECT_EQ(drawn(LookKind::TouShi), Lines{});
    EXPECT_TRUE(LookStage::flyingCopies(DressListView::kClearFile).empty());
    stage.advance(1);
    EXPECT_EQ(dressSounds(), sounds);
}

TEST_F(DressUpViewTest, ClearIconOfTheHairPutsHairOneBack) {
    open(LookCatalog::kTouFaSlot);
    stage.chooseIcon(list(), 2);
    ASSERT_EQ(drawn(LookKind::TouFa, 0), Lines{"skeleton toufa_qian2"});

    stage.tapNode(icon(0));
    // Hair goes back to style 1 where an ornament goes to 0, so the girl is not left bald. Both
    // hair slots have to follow, the front and the back.
    EXPECT_EQ(NuboData::getInstance().getDressTouFa(), 1);
    EXPECT_EQ(drawn(LookKind::TouFa, 0), Lines{"sprite 3/1/toufa_qian1.png"});
    EXPECT_EQ(drawn(LookKind::TouFa, 1), Lines{"skeleton toufa_hou1"});
}

TEST_F(DressUpViewTest, TappedItemFliesFromItsIconAndSparklesOnLanding) {
    open(LookCatalog::kLianYiQunSlot);
    Node* dress = icon(2);
    Vec2 from = DressSceneStage::worldOf(dress);
    stage.tapNode(dress);
    // The choice is stored at the tap, but the slot still shows dress 1 until the copy lands. Code
    // that reads NuboData during the flight therefore sees the new dress before the picture does.
    EXPECT_EQ(NuboData::getInstance().getDressLianYiQun(), 2);
    std::vector<Node*> copies = LookStage::flyingCopies("3/2/yifu_ui2.png");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NEAR(copies[0]->getPosition().distance(from), 0, 1);
    EXPECT_EQ(drawn(LookKind::LianYiQun), Lines{"sprite 3/1/yifu1.png"});

    stage.advance(SaveFaceView::kFlightDuration + 0.1f);
    EXPECT_EQ(drawn(LookKind::LianYiQun), Lines{"skeleton yifu2"});
    EXPECT_EQ(dressSounds(), 1);
}

TEST_F(DressUpViewTest, ItemDroppedFarFromTheGirlFliesFromTheDropPointAndIsApplied) {
    open(LookCatalog::kXieZiSlot);
    Vec2 from = DressSceneStage::worldOf(icon(2));
    const Vec2 drop{60, 200};
    stage.press(from);
    // Ten equal steps move the finger in a straight line, each a tenth of the way; the tenth puts
    // it exactly on the drop point, where it is then released.
    for (int i = 1; i <= 10; ++i) {
        stage.move(from + (drop - from) * (static_cast<float>(i) / 10));
    }
    stage.release(drop);
    std::vector<Node*> copies = LookStage::flyingCopies("3/2/xie_ui2.png");
    ASSERT_FALSE(copies.empty());
    // The newest copy is taken as the last in the list, and it must start at the drop point rather
    // than at the icon.
    EXPECT_NEAR(copies.back()->getPosition().distance(drop), 0, 1);

    stage.advance(SaveFaceView::kFlightDuration + 0.1f);
    EXPECT_EQ(NuboData::getInstance().getDressXieZi(), 2);
    EXPECT_EQ(drawn(LookKind::XieZi), Lines{"sprite 3/1/xie2.png"});
}

TEST_F(DressUpViewTest, LockedItemIsNotApplied) {
    open(LookCatalog::kTouFaSlot);
    // Guards the premise: if icon 3 were open, the checks below would fail for a reason unrelated
    // to locking. Time still runs for a full flight, so a late change would show too.
    ASSERT_TRUE(list()->getIcons()[3]->getIsLock());
    stage.chooseIcon(list(), 3);
    EXPECT_EQ(NuboData::getInstance().getDressTouFa(), 1);
    EXPECT_EQ(drawn(LookKind::TouFa, 0), Lines{"sprite 3/1/toufa_qian1.png"});
    EXPECT_TRUE(LookStage::flyingCopies("3/2/toufa_ui3.png").empty());
}

TEST_F(DressUpViewTest, GirlBlinksForATenthOfASecondEveryTwoPointOneSeconds) {
    Node* eyelids = stage.find("girl/ren/yanpi");
    ASSERT_NE(eyelids, nullptr);
    EXPECT_FALSE(eyelids->isVisible());
    stage.advance(DressUpView::kEyesOpenFor - 0.05f);
    EXPECT_FALSE(eyelids->isVisible());
    stage.advance(0.07f);
    EXPECT_TRUE(eyelids->isVisible());
    stage.advance(LookScene::kBlinkDuration);
    EXPECT_FALSE(eyelids->isVisible());
    // The clock now stands at twice kEyesOpenFor plus the blink, less 0.03 second. The lids are
    // shut again because the next blink is timed from the start of the last one; timed from its
    // end, it would still be 0.03 second away.
    stage.advance(DressUpView::kEyesOpenFor - 0.05f);
    EXPECT_TRUE(eyelids->isVisible());
}

// The icon count includes the clear icon, so 11 means ten items. The locked items are the lowest
// numbers, starting at 1.
struct ListCase {
    const char* tool;
    DRESS_UP_LIST list;
    std::size_t icons;
    int lockedItems;
    const char* lockKey;
};

class DressUpListTest : public testing::TestWithParam<ListCase>, public DressUpScene {};

TEST_P(DressUpListTest, ToolFillsItsListWithTheClearIconAndEveryItem) {
    const ListCase& c = GetParam();
    open(c.tool);
    EXPECT_TRUE(list()->isVisible());
    const auto& icons = list()->getIcons();
    ASSERT_EQ(icons.size(), c.icons);
    for (std::size_t n = 0; n < icons.size(); ++n) {
        SCOPED_TRACE("icon " + std::to_string(n));
        EXPECT_EQ(icons[n]->getIconNum(), static_cast<int>(n));
        EXPECT_EQ(icons[n]->getIconStyle(), c.list);
        // With 6 locked items, icons 1 to 6 carry the category's key, while 0 and 7 to 10 have an
        // empty name. The key alone does not block an icon: hair 2 carries it here and is still
        // put on in a test above.
        bool locked = n >= 1 && static_cast<int>(n) <= c.lockedItems;
        EXPECT_EQ(icons[n]->getIconName(), locked ? c.lockKey : "");
    }
    EXPECT_EQ(icons[0]->getFileName(), DressListView::kClearFile);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, DressUpListTest,
    testing::Values(ListCase{"toufa", DRESS_UP_TOUFA, 11, 6, "icon_dressup_girl_toufa"},
                    ListCase{"toushi", DRESS_UP_TOUSHI, 11, 6, "icon_dressup_girl_toushi"},
                    ListCase{"xianglian", DRESS_UP_XIANGLIAN, 11, 6, "icon_dressup_girl_xianglian"},
                    ListCase{"lianyiqun", DRESS_UP_LIANYIQUN, 17, 9, "icon_dressup_girl_lianyiqun"},
                    ListCase{"xiezi", DRESS_UP_XIEZI, 11, 6, "icon_dressup_girl_xiezi"}),
    [](const auto& info) { return caseName(info.param.tool); });

}  // namespace
}  // namespace nubo::test
