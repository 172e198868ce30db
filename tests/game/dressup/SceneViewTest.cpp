/*
 * Checks the venue scene from the shelf to the slots: what is shown on entry, what choosing an
 * icon changes and how the lists are filled. VenueScene enters the scene when its stage is built;
 * a test opens a list with a shelf tool, picks an icon and reads the slot back as lines of text.
 * The view is asked for anew from the stage on each use, so the helpers keep no pointers of their
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/dressup/LookCatalog.h"
#include "game/dressup/LookScene.h"
#include "game/dressup/SceneListView.h"
#include "game/dressup/SceneToolView.h"
#include "game/dressup/SceneView.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/steps/MapManager.h"
#include "support/CaseNames.h"
#include "tests/game/dressup/DressSceneStage.h"
#include "tests/game/dressup/LookStage.h"

namespace nubo::test {
namespace {

using Lines = std::vector<std::string>;

// Not derived from a test class, so that it can be the second base of both the plain and the
// parameterised fixture, each of which already brings its own testing::Test.
class VenueScene {
public:
    SceneView* view() const { return stage.view<SceneView>(); }
    Lines drawn(LookKind kind) const { return DressSceneStage::drawn(view()->getSlot(kind)); }
    // The view keeps no reference to its shelf.
    Node* shelf() const {
        // Finds the shelf by its type among the view's direct children and returns its UI node,
        // where the tools are looked up; null if the view has no shelf.
        for (Node* child : view()->getChildren()) {
            if (auto* tools = dynamic_cast<SceneToolView*>(child)) {
                return tools->getUINode();
            }
        }
        return nullptr;
    }
    void open(const char* tool) { stage.openList(shelf(), tool); }
    SceneListView* list() const { return view()->getListView(); }

    DressSceneStage stage{CS_SCENE};
};

class SceneViewTest : public testing::Test, public VenueScene {};

struct SlotCase {
    LookKind kind;
    Lines drawn;
};

// Ribbons are the one kind that starts empty, so their expected list has no lines, while the six
// others start with item 1.
TEST_F(SceneViewTest, EntersWithItemOneEverywhereAndNoRibbons) {
    const std::vector<SlotCase> cases = {
        {LookKind::Qiang, {"sprite 4/1/qiang1.png"}},
        {LookKind::DiMian, {"sprite 4/1/dimian1.png"}},
        {LookKind::LiTai, {"sprite 4/1/ditan1.png"}},
        {LookKind::LiTaiZhuoZi, {"sprite 4/1/xiangbinta1.png"}},
        {LookKind::HuaLan, {"sprite 4/1/hualan1.png"}},
        {LookKind::ZhuoZi, {"sprite 4/1/zhuoyi1.png"}},
        {LookKind::CaiDai, {}},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(LookCatalog::slotPath(LookCatalog::rule(c.kind), 0));
        EXPECT_EQ(drawn(c.kind), c.drawn);
    }
    EXPECT_FALSE(list()->isVisible());
}

TEST_F(SceneViewTest, EnteringOpensTheShowAndTrophyFour) {
    EXPECT_TRUE(MapManager::getInstance().getMap(SceneView::kOpensStep).open);
    EXPECT_TRUE(TrophyManager::getInstance().getTrophy(SceneView::kOpensTrophy).open);
    // The next trophy must stay closed, which shows that entering does not simply open them all.
    EXPECT_FALSE(TrophyManager::getInstance().getTrophy(SceneView::kOpensTrophy + 1).open);
}

TEST_F(SceneViewTest, RibbonsAreTwoParticleSystemsThatTheClearIconRemovesAtOnce) {
    open(LookCatalog::kCaiDaiSlot);
    // Choosing item 2 stores 2 and puts two systems into the one slot, with the item number first
    // in both names.
    stage.chooseIcon(list(), 2);
    EXPECT_EQ(NuboData::getInstance().getDressCaiDai(), 2);
    EXPECT_EQ(drawn(LookKind::CaiDai), (Lines{"particle caidai2_1", "particle caidai2_2"}));

    // Only tapped, with no advance of the stage before the checks, so the ribbons must be gone as
    // part of the tap itself.
    stage.tapNode(DressSceneStage::icon(list(), 0));
    EXPECT_EQ(NuboData::getInstance().getDressCaiDai(), 0);
    EXPECT_EQ(drawn(LookKind::CaiDai), Lines{});
}

// The side table has no choice of its own here: picking stage 2 also changes the table from item 1
// to item 2. The list shows a separate small picture, so the file name of the icon differs from
// that of the item in the slot.
TEST_F(SceneViewTest, StageToolOpensTheStageListAndAStageBringsItsSideTable) {
    open(LookCatalog::kLiTaiSlot);
    EXPECT_EQ(list()->getIcons()[2]->getFileName(), "4/2/ditan_ui2.png");
    stage.chooseIcon(list(), 2);
    EXPECT_EQ(drawn(LookKind::LiTai), Lines{"sprite 4/1/ditan2.png"});
    EXPECT_EQ(drawn(LookKind::LiTaiZhuoZi), Lines{"sprite 4/1/xiangbinta2.png"});

    open(LookCatalog::kQiangSlot);
    stage.chooseIcon(list(), 2);
    ASSERT_EQ(drawn(LookKind::Qiang), Lines{"sprite 4/1/qiang2.png"});
    // For a wall, icon 0 goes back to item 1 and does not empty the slot as it does for ribbons.
    stage.tapNode(DressSceneStage::icon(list(), 0));
    EXPECT_EQ(drawn(LookKind::Qiang), Lines{"sprite 4/1/qiang1.png"});
}

TEST_F(SceneViewTest, CurtainIsDrawnOverEveryChosenItem) {
    open(LookCatalog::kCaiDaiSlot);
    stage.chooseIcon(list(), 2);
    open(LookCatalog::kZhuoZiSlot);
    stage.chooseIcon(list(), 1);

    Node* background = view()->getUIBgNode();
    Node* curtain = background->getChildByName(LookScene::kCurtainName);
    ASSERT_NE(curtain, nullptr);
    // Drawn by z, then in the order they were added.
    const auto& children = background->getChildren();
    // Pairs compare by z first and by position among the children only when z is equal: (0, 5) is
    // below (0, 9), and both are below (1, 2).
    auto at = [&](Node* node) {
        return std::pair(node->getLocalZOrder(),
                         std::find(children.begin(), children.end(), node) - children.begin());
    };
    for (const LookRule& rule : LookCatalog::rules()) {
        // The curtain is a child of the background, so its position can only be compared with
        // slots that hang there too.
        if (rule.root != LookRule::Root::Background) {
            continue;
        }
        SCOPED_TRACE(rule.kindName);
        Node* slot = view()->getSlot(rule.kind);
        EXPECT_LT(at(slot), at(curtain));
    }
    EXPECT_EQ(curtain->getPosition(), (Vec2{LookScene::kCurtainX, LookScene::kCurtainY}));
}

struct ListCase {
    const char* tool;
    SCENE_LIST list;
    const char* lockKey;
};

class SceneListTest : public testing::TestWithParam<ListCase>, public VenueScene {};

TEST_P(SceneListTest, ToolFillsNineIconsWithTheFirstFiveLocked) {
    const ListCase& c = GetParam();
    open(c.tool);
    EXPECT_TRUE(list()->isVisible());
    const auto& icons = list()->getIcons();
    ASSERT_EQ(icons.size(), 9u);
    for (std::size_t n = 0; n < icons.size(); ++n) {
        SCOPED_TRACE("icon " + std::to_string(n));
        EXPECT_EQ(icons[n]->getIconStyle(), c.list);
        // Icons 1 to 5 carry the lock key of their category; icon 0 and icons 6 to 8 have an empty
        // name.
        EXPECT_EQ(icons[n]->getIconName(), n >= 1 && n <= 5 ? c.lockKey : "");
    }
}

// Six tools serve seven kinds of slot, because the side table comes with the stage and has no
// list. The tool's name also names the test case, so it has to be different in each row.
INSTANTIATE_TEST_SUITE_P(Categories, SceneListTest,
                         testing::Values(ListCase{"qiang", SCENE_QIANG, "icon_dressup_qiang"},
                                         ListCase{"dimian", SCENE_DIMIAN, "icon_dressup_dimian"},
                                         ListCase{"taizi", SCENE_LITAI, "icon_dressup_litai"},
                                         ListCase{"hualan", SCENE_HUALAN, "icon_dressup_hualan"},
                                         ListCase{"caidai", SCENE_CAIDAI, "icon_dressup_caidai"},
                                         ListCase{"zhuozi", SCENE_ZHUOZI, "icon_dressup_zhuozi"}),
                         [](const auto& info) { return caseName(info.param.tool); });

}  // namespace
}  // namespace nubo::test
