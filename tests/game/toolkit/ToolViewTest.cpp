/*
 * Drives the tool shelf with simulated touches and checks what becomes of each press: a click, a
 * drag or nothing. A test builds a fresh ShelfStage, converts a tool's place to a world point,
 * touches it, and then reads the shelf's hook log and the state of its nodes. Other tests call the
 * click effects directly and let time run with advance, since wobble, jump and lift are timed
 * actions. Several end with onInitTool, which must bring the shelf back to its laid-out state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboSoundManager.h"
#include "support/CaseNames.h"
#include "tests/game/toolkit/ShelfStage.h"

namespace nubo {
namespace {

using test::RecordingShelf;
using test::ShelfStage;

// Nothing is a real result: a drift can be too long for a click and still too short, or in the
// wrong direction, for a drag.
enum class Outcome { Click, Drag, Nothing };

// The drift is in world units, measured from the pressed point. With vertical set, the shelf
// stands at the side and tools are pulled out to the left instead of upwards.
struct PressCase {
    const char* label;
    TOOL_DROP_TYPE type;
    bool vertical;
    Vec2 drift;
    Outcome expected;
};

// GoogleTest picks this up by its name and prints the label in place of the struct's raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.label;
}

class ToolViewPress : public ::testing::TestWithParam<PressCase> {};

// One press on "xifaye", one move by the drift, release there. The pull-out distance on the
// 720 x 1280 stage is 60 x 1.0588 = 63.5 units; a click allows 50 units of drift.
TEST_P(ToolViewPress, DriftDecidesBetweenClickDragAndNothing) {
    const PressCase& c = GetParam();
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    shelf->setDropType(c.type);
    shelf->setIsVertical(c.vertical);
    const Vec2 from = stage.worldOf("tool1/xifaye");
    stage.press(from);
    // A zero drift sends no move at all. The "free, no move" case needs this, because in free mode
    // the first move already starts a drag.
    if (c.drift.x != 0 || c.drift.y != 0) {
        stage.move(from + c.drift);
    }
    stage.release(from + c.drift);

    bool clicked = shelf->count("click:xifaye") == 1;
    // The view is looked up after the release, which works because the copy is still flying back
    // and no time has been advanced.
    bool dragged = shelf->count("dropBegan:xifaye") == 1 && ShelfStage::dropView() != nullptr;
    Outcome outcome = clicked ? Outcome::Click : dragged ? Outcome::Drag : Outcome::Nothing;
    // The choice above prefers Click, so a press that did both would pass as a click without this
    // check.
    EXPECT_FALSE(clicked && dragged);
    EXPECT_EQ(outcome, c.expected);
    EXPECT_EQ(stage.plays(NuboSoundManager::kClickSound), clicked ? 1 : 0);
    EXPECT_EQ(shelf->count("dropEnded"), dragged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drifts, ToolViewPress,
    ::testing::Values(
        PressCase{"tap", TOOL_DROP_PULL_OUT, false, {0, 0}, Outcome::Click},
        PressCase{"drift 40 sideways", TOOL_DROP_PULL_OUT, false, {40, 0}, Outcome::Click},
        PressCase{"drift 50.9 up", TOOL_DROP_PULL_OUT, false, {0, 50.9f}, Outcome::Click},
        PressCase{"drift 51 sideways", TOOL_DROP_PULL_OUT, false, {51, 0}, Outcome::Nothing},
        PressCase{"drift 51 down", TOOL_DROP_PULL_OUT, false, {0, -51}, Outcome::Nothing},
        PressCase{
            "up just short of pull-out", TOOL_DROP_PULL_OUT, false, {0, 63}, Outcome::Nothing},
        PressCase{"pulled up", TOOL_DROP_PULL_OUT, false, {0, 64}, Outcome::Drag},
        PressCase{"far sideways", TOOL_DROP_PULL_OUT, false, {-90, 0}, Outcome::Nothing},
        PressCase{"side shelf pulled left", TOOL_DROP_PULL_OUT, true, {-64, 0}, Outcome::Drag},
        PressCase{"side shelf pulled up", TOOL_DROP_PULL_OUT, true, {0, 64}, Outcome::Nothing},
        PressCase{"free, first move", TOOL_DROP_FREE, false, {5, 0}, Outcome::Drag},
        PressCase{"free, no move", TOOL_DROP_FREE, false, {0, 0}, Outcome::Click},
        PressCase{"click only, pulled up", TOOL_DROP_CLICK_ONLY, false, {0, 80}, Outcome::Nothing},
        PressCase{"click only, small drift", TOOL_DROP_CLICK_ONLY, false, {0, 30}, Outcome::Click}),
    test::namedBy(&PressCase::label));

TEST(ToolView, RefusedDragStaysAPossibleClick) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    shelf->drag.accept = false;
    const Vec2 from = stage.worldOf("tool1/xifaye");
    stage.press(from);
    // 48 is below the pull-out distance, so the shelf is not asked yet; 70 is beyond it and brings
    // the one refused request. Returning to 45 makes the release a click, since the distance at
    // release counts and not the farthest point reached.
    stage.move(from + Vec2{0, 48});
    stage.move(from + Vec2{0, 70});
    EXPECT_EQ(shelf->count("dropBegan:xifaye"), 1);
    stage.move(from + Vec2{0, 45});
    stage.release(from + Vec2{0, 45});
    EXPECT_EQ(ShelfStage::dropView(), nullptr);
    EXPECT_EQ(shelf->count("click:xifaye"), 1) << "the finger came back within 50 units";
}

TEST(ToolView, NoclickNodesAreNeverPicked) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    const Vec2 noclick = stage.worldOf("tool1/noclick");
    stage.tap(noclick);
    // Moving up by 80 is beyond the 63.5 pull-out distance, so a tool that could be picked would
    // start a drag here.
    stage.drag(noclick, noclick + Vec2{0, 80});
    EXPECT_TRUE(std::none_of(shelf->hooks.begin(), shelf->hooks.end(), [](const std::string& h) {
        return h.starts_with("click:") || h.starts_with("dropBegan:");
    }));
}

TEST(ToolView, EnterRecordsEveryToolPlace) {
    ShelfStage stage;
    const std::vector<TOOLPOSITION>& places = stage.shelf()->getToolPositions();
    // Nine nodes on page 1, shadows and box pictures included, and one each on pages 2 and 3. A
    // key is the page name followed by the node name, so the two shadows share a key and differ by
    // tag.
    ASSERT_EQ(places.size(), 11u);
    const TOOLPOSITION& pentou = places[3];
    EXPECT_EQ(pentou.key, "tool1pentou1");
    EXPECT_EQ(pentou.tag, 2);
    EXPECT_FLOAT_EQ(pentou.position.x, 300);
    EXPECT_FLOAT_EQ(pentou.rotation, 10);
    EXPECT_EQ(places.back().key, "tool3wanju");
}

TEST(ToolView, DraggedToolWobblesLiftedAndIsPutBackAtOnceOnRelease) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    // Keeps the original on the shelf during the drag, so that its wobble can be observed.
    shelf->drag.sourceVisible = true;
    Node* tool = shelf->find("tool1/pentou1");
    Node* shadow = shelf->find("tool1/yingzi#2");
    const Vec2 place = tool->getPosition();
    const Vec2 from = ShelfStage::worldOf(tool);
    stage.press(from);
    stage.move(from + Vec2{0, 80});
    ASSERT_NE(ShelfStage::dropView(), nullptr);
    EXPECT_FALSE(shadow->isVisible());

    // The first half period lifts the tool and swings it to the negative angle; each further one
    // swings it to the opposite side. Three are needed to see the motion repeat.
    stage.advance(ToolView::kWobbleHalfPeriod);
    EXPECT_FLOAT_EQ(tool->getPositionY(), place.y + ToolView::kLiftHeight);
    EXPECT_NEAR(tool->getRotation(), -ToolView::kWobbleAngle, 1e-3);
    stage.advance(ToolView::kWobbleHalfPeriod);
    EXPECT_NEAR(tool->getRotation(), ToolView::kWobbleAngle, 1e-3);
    stage.advance(ToolView::kWobbleHalfPeriod);
    EXPECT_NEAR(tool->getRotation(), -ToolView::kWobbleAngle, 1e-3) << "it keeps wobbling";

    stage.release(from + Vec2{0, 80});
    ASSERT_NE(ShelfStage::dropView(), nullptr) << "the copy has only begun to fly back";
    // No time has passed since the release, so the tool itself must already be back, even though
    // its copy is still in flight. Its rotation returns to the laid-out 10, not to zero.
    EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(tool->getPositionX(), place.x);
    EXPECT_FLOAT_EQ(tool->getPositionY(), place.y);
    EXPECT_FLOAT_EQ(tool->getRotation(), 10);
    EXPECT_TRUE(shadow->isVisible());
}

TEST(ToolView, BoxesOpenOneAtATime) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    // Besides giving the state, this checks that the two pictures disagree; a box showing both or
    // neither fails here.
    auto open = [&](const std::string& stem) {
        bool kai = shelf->find("tool1/" + stem + "_kai")->isVisible();
        bool guan = shelf->find("tool1/" + stem + "_guan")->isVisible();
        EXPECT_NE(kai, guan) << stem << " shows exactly one picture";
        return kai;
    };
    EXPECT_FALSE(open("he"));
    EXPECT_FALSE(open("lan"));

    stage.tap(stage.worldOf("tool1/he_guan"));
    EXPECT_TRUE(open("he"));
    EXPECT_FALSE(open("lan"));

    // Opening one box closes the other, so a single tap changes both.
    stage.tap(stage.worldOf("tool1/lan_guan"));
    EXPECT_FALSE(open("he"));
    EXPECT_TRUE(open("lan"));

    // Both pictures lie at the same point, so this also shows that the hidden one is passed over.
    // Tapping an open box closes it.
    stage.tap(stage.worldOf("tool1/lan_kai"));
    EXPECT_EQ(shelf->count("click:lan_kai"), 1) << "the open picture took the tap";
    EXPECT_FALSE(open("he"));
    EXPECT_FALSE(open("lan"));
}

// The member pointer lets one test body run each effect. The lift and the shadow state are those
// expected once kJumpDuration has passed: a jump has landed and its shadow is back, while a lifted
// tool stays up without one.
struct ClickEffectCase {
    const char* label;
    void (ToolView::*effect)();
    float liftAfter;
    Color3B colour;
    bool shadowShown;
};

void PrintTo(const ClickEffectCase& c, std::ostream* os) {
    *os << c.label;
}

class ToolViewClickEffect : public ::testing::TestWithParam<ClickEffectCase> {};

TEST_P(ToolViewClickEffect, EffectOnTheClickedToolIsUndoneByInitTool) {
    const ClickEffectCase& c = GetParam();
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    Node* tool = shelf->find("tool1/xifaye");
    Node* shadow = shelf->find("tool1/yingzi#1");
    const Vec2 place = tool->getPosition();
    // The effects act on the clicked node, so a real tap has to come first to set it.
    stage.tap(ShelfStage::worldOf(tool));
    ASSERT_EQ(shelf->getClickNode(), tool);

    (shelf->*c.effect)();
    EXPECT_FALSE(shadow->isVisible()) << "every click effect hides the shadow at once";
    stage.advance(ToolView::kJumpDuration);
    EXPECT_FLOAT_EQ(tool->getPositionY(), place.y + c.liftAfter);
    EXPECT_EQ(tool->getColor(), c.colour);
    EXPECT_EQ(shadow->isVisible(), c.shadowShown);

    shelf->onInitTool();
    EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(tool->getPositionY(), place.y);
    EXPECT_EQ(tool->getColor(), Color3B::white());
    EXPECT_TRUE(shadow->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Effects, ToolViewClickEffect,
                         ::testing::Values(ClickEffectCase{"jump", &ToolView::onToolClickJump, 0,
                                                           Color3B::white(), true},
                                           ClickEffectCase{"lift", &ToolView::onToolClickMove,
                                                           ToolView::kLiftHeight, Color3B::white(),
                                                           false},
                                           ClickEffectCase{"grey", &ToolView::onToolClickGray, 0,
                                                           Color3B::gray(), false}),
                         test::namedBy(&ClickEffectCase::label));

TEST(ToolView, JumpRisesBeforeItLands) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    Node* tool = shelf->find("tool1/xifaye");
    const float y = tool->getPositionY();
    stage.tap(ShelfStage::worldOf(tool));
    shelf->onToolClickJump();
    stage.advance(ToolView::kJumpDuration / 2);
    // Halfway through is the top of the arc. The end position alone could not tell a jump from no
    // movement.
    EXPECT_NEAR(tool->getPositionY(), y + ToolView::kJumpHeight, 1);
}

TEST(ToolView, InitToolShowsEveryNodeThenClosesEveryBox) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    // Leaves one box open and four nodes hidden, so the reset has work to do in both directions.
    // Showing the nodes has to come before closing the boxes, or the open pictures would be left
    // visible.
    stage.tap(stage.worldOf("tool1/he_guan"));
    for (const char* name : {"xifaye", "yingzi#2", "noclick", "lan_guan"}) {
        shelf->find(std::string("tool1/") + name)->setVisible(false);
    }
    shelf->onInitTool();
    for (Node* node : shelf->find("tool1")->getChildren()) {
        EXPECT_EQ(node->isVisible(), !node->getName().ends_with("kai")) << node->getName();
    }
}

TEST(ToolView, ForeverJumpPointsAtTheNamedToolUntilInitTool) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    Node* towel = shelf->find("tool2/maojin");
    shelf->onForeverJumpTool("maojin");
    // A single jump would be over after one duration; an action still running after four shows
    // that it repeats.
    stage.advance(4 * ToolView::kJumpDuration);
    EXPECT_EQ(towel->getNumberOfRunningActions(), 1u);
    shelf->onInitTool();
    EXPECT_EQ(towel->getNumberOfRunningActions(), 0u);

    // An unknown name starts nothing but leaves a trace in both the log and the missing lookups.
    shelf->onForeverJumpTool("shuipen");
    EXPECT_TRUE(Log::contains("no tool named \"shuipen\""));
    EXPECT_FALSE(MissingLookups::empty());
}

TEST(ToolView, ShadowLookupFindsTheFirstShadowWithTheTag) {
    ShelfStage stage;
    RecordingShelf* shelf = stage.shelf();
    EXPECT_EQ(shelf->getYingZi(shelf->find("tool1/pentou1")), shelf->find("tool1/yingzi#2"));
    // "maojin" has tag 1 and page 1 holds a shadow with that tag, yet the result is null: the
    // search stays on the tool's own page.
    EXPECT_EQ(shelf->getYingZi(shelf->find("tool2/maojin")), nullptr);
    EXPECT_EQ(shelf->getYingZi(nullptr), nullptr);
}

// A shelf whose layout lacks the "tool" node.
class EmptyShelf : public ToolView {
public:
    void onRun() override {
        Node* ui = create<Node>();
        addChild(ui);
        setUINode(ui);
    }
};

TEST(ToolView, LayoutWithoutToolNodeIsReportedAndClaimsNothing) {
    ShelfStage stage;
    NuboMainLayer::getInstance()->addUINode(create<EmptyShelf>());
    EXPECT_TRUE(Log::contains(ToolView::kLogNoToolNode));
    EXPECT_FALSE(MissingLookups::empty());
    // The new shelf has taken the place of the stage's own, so it is fetched from the main layer
    // instead of through stage.shelf().
    auto* shelf = dynamic_cast<EmptyShelf*>(NuboMainLayer::getInstance()->getUINode());
    ASSERT_NE(shelf, nullptr);
    stage.drag({100, 100}, {100, 300});
    shelf->onInitTool();
    // Nothing was clicked, so the effect has no node to act on and must report that in the log.
    shelf->onToolClickJump();
    EXPECT_TRUE(Log::contains(ToolView::kLogNoClickNode));
}

}  // namespace
}  // namespace nubo
