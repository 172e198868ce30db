/*
 * Plays the spa step through SpaStage: tools are picked up from the pages of a shelf, dragged over
 * the scene and put back, and the tests read what changed in the nodes, sounds and shared
 * managers. Beginning a tool's job counts its task, and the ninth task brings the celebration and
 * the next button. Further tests cover the hair, the basin and towel, the shoelaces and the toy
 * box, each with its own order of touches and waits. A tool can be reached after turning to its
 * page, and wiping with the towel counts once it is wet.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/Sprite.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/steps/MaskShuiPenView.h"
#include "game/steps/MaskXieZiView.h"
#include "game/steps/StepEndView.h"
#include "game/toolkit/NuboDrawManager.h"
#include "game/toolkit/NuboHeadManager.h"
#include "support/CatalogCheck.h"
#include "tests/game/steps/SpaStage.h"

namespace nubo {
namespace {

using test::SpaStage;
using V = MaskView;
using T = MaskToolView;

// The button sits inside a menu node of the button layer, so it takes two lookups.
Node* nextButton() {
    return NuboButtonLayer::getInstance()
        ->getChildByName(NuboButtonLayer::kNextMenuName)
        ->getChildByName(NuboButtonLayer::kNextName);
}

// Counts the children that carry the name when `named` is true and all the others when it is
// false. The foam node needs both: its zones carry the name and the bubbles added to it do not.
int countChildren(Node* parent, const std::string& name, bool named) {
    int count = 0;
    for (Node* child : parent->getChildren()) {
        count += (child->getName() == name) == named ? 1 : 0;
    }
    return count;
}

struct PickUpCase {
    const char* tool;
    int page;
    T::Task task;
};

class SpaPickUp : public ::testing::TestWithParam<PickUpCase> {};

// The task counts as soon as the tool is picked up, wherever it is let go, so putting it straight
// back is enough.
TEST_P(SpaPickUp, PickingTheToolUpAndPuttingItStraightBackCountsItsTask) {
    SpaStage stage;
    const PickUpCase& c = GetParam();
    stage.turnToPage(c.page);
    Node* tool = stage.tool(c.page, c.tool);
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(stage.shelf()->getToolUsed(c.task));
    stage.pickUp(tool);
    // The shelf tool keeps its position while its copy is dragged, so this is the spot it was
    // taken from.
    stage.move(SpaStage::worldOf(tool));
    stage.release(SpaStage::worldOf(tool));
    EXPECT_TRUE(stage.shelf()->getToolUsed(c.task));
    stage.settle();
    EXPECT_TRUE(tool->isVisible()) << "the tool is back on the shelf";
    // One task out of nine must not end the step.
    EXPECT_FALSE(stage.shelf()->getIsStepEnd());
}

INSTANTIATE_TEST_SUITE_P(SevenDragTools, SpaPickUp,
                         ::testing::Values(PickUpCase{T::kShampoo, 1, T::kTaskShampoo},
                                           PickUpCase{T::kShower, 1, T::kTaskShower},
                                           PickUpCase{T::kDryer, 1, T::kTaskDryer},
                                           PickUpCase{T::kClothes, 4, T::kTaskClothes},
                                           PickUpCase{T::kShoes, 4, T::kTaskShoes},
                                           PickUpCase{T::kPerfume, 5, T::kTaskPerfume}),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST(SpaTowel, TheDryTowelCountsNothingAndTheWetOneCountsItsTask) {
    SpaStage stage;
    stage.turnToPage(2);
    Node* towel = stage.tool(2, T::kTowel);
    stage.dragTool(towel, SpaStage::worldOf(towel));
    EXPECT_FALSE(stage.shelf()->getToolUsed(T::kTaskTowel));
    // Makes the towel wet directly, without going through the basin, which has its own test.
    stage.scene()->addShiMaoJin();
    stage.dragTool(towel, SpaStage::worldOf(towel));
    EXPECT_TRUE(stage.shelf()->getToolUsed(T::kTaskTowel));
}

// Every task begun in turn; only the end of the drag that begins the ninth brings the step end.
TEST(SpaStepEnd, TheNinthTaskEndsTheStepOnceAtTheEndOfItsDrag) {
    SpaStage stage;
    MaskToolView* shelf = stage.shelf();
    // Begins a task without touching the scene: the tool is dragged and dropped on its own place
    // on the shelf.
    auto putBack = [&](int page, const char* name) {
        stage.turnToPage(page);
        Node* tool = stage.tool(page, name);
        stage.dragTool(tool, SpaStage::worldOf(tool));
    };
    putBack(1, T::kShampoo);
    putBack(1, T::kShower);
    putBack(1, T::kDryer);
    stage.turnToPage(2);
    stage.tap(SpaStage::worldOf(stage.tool(2, T::kBasin)));
    // A dry towel would not count, and the ninth task would then never be reached.
    stage.scene()->addShiMaoJin();
    putBack(2, T::kTowel);
    stage.turnToPage(3);
    stage.tap(SpaStage::worldOf(stage.tool(3, T::kToy)));
    putBack(4, T::kClothes);
    stage.turnToPage(5);
    EXPECT_FALSE(nextButton()->isVisible());

    Node* perfume = stage.tool(5, T::kPerfume);
    stage.pickUp(perfume);
    // Shampoo, shower, dryer, basin, towel, toy and clothes make seven, and picking up the perfume
    // makes eight.
    EXPECT_FALSE(shelf->getIsStepEnd()) << "eight tasks only";
    stage.release(SpaStage::worldOf(perfume));
    stage.settle();
    EXPECT_FALSE(shelf->getIsStepEnd()) << "the shoes are not on yet";

    stage.turnToPage(4);
    Node* shoes = stage.tool(4, T::kShoes);
    stage.pickUp(shoes);
    // The ninth task is already begun by this pick-up, but the end of the step waits until the
    // finger lifts.
    EXPECT_FALSE(shelf->getIsStepEnd()) << "not before the drag ends";
    stage.release(SpaStage::worldOf(shoes));
    EXPECT_TRUE(shelf->getIsStepEnd());
    EXPECT_TRUE(nextButton()->isVisible());
    EXPECT_TRUE(TrophyManager::getInstance().getTrophy(1).open);
    EXPECT_EQ(TrophyManager::getInstance().getNewOpenTrophy(), 1);
    EXPECT_EQ(stage.plays(StepEndView::kCheerSound), 1);
    stage.settle();

    // Using a tool again after the end must not start a second celebration, neither its sound nor
    // its view.
    stage.dragTool(shoes, SpaStage::worldOf(shoes));
    EXPECT_EQ(stage.plays(StepEndView::kCheerSound), 1) << "the celebration shows once";
    int celebrations = 0;
    // The celebration is told from the shelf's other children by its type.
    for (Node* child : shelf->getChildren()) {
        celebrations += dynamic_cast<StepEndView*>(child) ? 1 : 0;
    }
    EXPECT_EQ(celebrations, 1);
}

// Holds the shower (or the dryer) over the middle of the back hair and moves it there.
class SpaHair : public ::testing::Test {
protected:
    Node* hair(const char* name) const { return stage_.sceneNode({V::kBanShen, name}); }
    int opacity(const char* name) const { return hair(name)->getOpacity(); }

    // Picks the tool up and puts its spray point (offset from the finger by `tip`, in copy
    // content fractions) on the hair's centre; returns the finger's point there.
    Vec2 holdOverHair(const char* tool, Vec2 tip) {
        stage_.pickUp(stage_.tool(1, tool));
        // Looked up after the pick-up, because the drag is what puts this copy into the effect
        // layer.
        Sprite* copy = static_cast<Sprite*>(
            NuboEffectLayer::getInstance()->getChildByName(NuboEffectLayer::kDropViewName));
        const Size& size = copy->getContentSize();
        const Vec2 offset{tip.x * size.width * copy->getScaleX(),
                          tip.y * size.height * copy->getScaleY()};
        // The finger is offset the opposite way, so that the spray point and not the finger lies
        // on the hair. With a tip of {-0.2, 0.2} and a copy of 100 by 200 at scale 1, the offset
        // is {-20, 40} and the finger goes 20 right of the centre and 40 below it.
        return SpaStage::worldOf(hair(V::kTouFaHou)) - offset;
    }
    void moveTimes(Vec2 at, int times) {
        for (int i = 0; i < times; ++i) {
            // Shifts between 0 and 1 point sideways, so that each move differs in position from
            // the one before yet stays on the same spot.
            stage_.move(at + Vec2{static_cast<float>(i % 2), 0});
        }
    }

    SpaStage stage_;
};

TEST_F(SpaHair, ShowerWetsIn51MovesDryerDriesIn51AndTheTanglesStayAway) {
    const Vec2 shower = holdOverHair(T::kShower, {-0.2f, 0.2f});
    // Each move shifts the opacities by 5. After 50 the dry hair is at 255 - 250 = 5 and the wet
    // hair at 1 + 250 = 251.
    moveTimes(shower, 50);
    EXPECT_EQ(opacity(V::kTouFaHou), 5);
    EXPECT_EQ(opacity(V::kTouFaHouShi), 251);
    // A full step would give 0 and 256, but the values are held at 1 and 255.
    moveTimes(shower, 1);
    EXPECT_EQ(opacity(V::kTouFaHou), 1);
    EXPECT_EQ(opacity(V::kTouFaQian), 1);
    EXPECT_EQ(opacity(V::kTouFaHouShi), 255);
    EXPECT_EQ(opacity(V::kTouFaQianShi), 255);
    // Unlike the dry hair, which stops at 1, the tangles go all the way to 0.
    EXPECT_EQ(opacity(V::kLuanFa), 0);
    EXPECT_EQ(opacity(V::kLuanFa2), 0);
    stage_.release(shower);
    stage_.settle();

    const Vec2 dryer = holdOverHair(T::kDryer, {-0.4f, 0});
    // The same count in the other direction: the dry hair climbs from 1 to 251 in 50 moves and is
    // held at 255 on the next.
    moveTimes(dryer, 50);
    EXPECT_EQ(opacity(V::kTouFaHou), 251);
    moveTimes(dryer, 1);
    EXPECT_EQ(opacity(V::kTouFaHou), 255);
    EXPECT_EQ(opacity(V::kTouFaQian), 255);
    EXPECT_EQ(opacity(V::kTouFaHouShi), 1);
    EXPECT_EQ(opacity(V::kLuanFa), 0) << "drying brings no tangles back";
    stage_.release(dryer);
    stage_.settle();
}

TEST_F(SpaHair, PageOneAgainRestoresDryTangledHairResetsTheSpotsAndKeepsTheFoam) {
    Node* foam = hair(V::kPaoPao);
    // Counted before any shampoo is used, to show at the end that the zones themselves were left
    // alone.
    const int zones = countChildren(foam, V::kPaoPao, true);
    stage_.dragTool(stage_.tool(1, T::kShampoo), SpaStage::worldOf(foam->getChildren().front()));
    stage_.pickUp(stage_.tool(1, T::kShampoo));
    moveTimes(SpaStage::worldOf(foam->getChildren().front()), 6);
    stage_.release(SpaStage::worldOf(foam->getChildren().front()));
    stage_.settle();
    // The six moves above give 6 / 2 = 3 bubbles.
    const int bubbles = countChildren(foam, V::kPaoPao, false);
    EXPECT_EQ(bubbles, 3) << "a bubble on every second move";

    // Shower over the one spot that drips; stop while it is still fading in.
    Node* spots = hair(V::kFaShi);
    Node* spot = nullptr;
    for (Node* child : spots->getChildren()) {
        // Keeps the first child named kShi; once one is found, the rest are passed over.
        spot = spot || child->getName() != V::kShi ? spot : child;
    }
    ASSERT_NE(spot, nullptr);
    stage_.pickUp(stage_.tool(1, T::kShower));
    Sprite* copy = static_cast<Sprite*>(
        NuboEffectLayer::getInstance()->getChildByName(NuboEffectLayer::kDropViewName));
    // The same spray offset as in holdOverHair, worked out here because the aim is a single spot
    // and not the centre of the hair.
    const Vec2 onSpot =
        SpaStage::worldOf(spot) - Vec2{-0.2f * copy->getContentSize().width * copy->getScaleX(),
                                       0.2f * copy->getContentSize().height * copy->getScaleY()};
    moveTimes(onSpot, 20);
    // Spots rest at opacity 1, so 2 or more shows that the fade-in has begun.
    EXPECT_GE(spot->getOpacity(), 2);
    EXPECT_EQ(spot->getChildrenCount(), 1u) << "a running drop";
    stage_.release(onSpot);
    stage_.settle();

    stage_.turnToPage(2);
    // Turning the page puts the spot back to its resting value and takes the running drop away.
    EXPECT_EQ(spot->getOpacity(), 1);
    EXPECT_EQ(spot->getChildrenCount(), 0u);
    stage_.advance(1);
    // A fade that was merely paused, or still running, would have raised the opacity during this
    // second.
    EXPECT_EQ(spot->getOpacity(), 1) << "a fade-in stopped by the page change does not resume";
    stage_.turnToPage(1);
    EXPECT_TRUE(hair(V::kTouFaHou)->isVisible());
    // Back on page 1 the hair looks as it did before the shower, with the dry hair and the tangles
    // at 255 and the wet hair at 1.
    EXPECT_EQ(opacity(V::kTouFaHou), 255);
    EXPECT_EQ(opacity(V::kLuanFa), 255);
    EXPECT_EQ(opacity(V::kTouFaHouShi), 1);
    // The foam is the exception to the restart: the bubbles made earlier are still there.
    EXPECT_EQ(countChildren(foam, V::kPaoPao, false), bubbles);
    EXPECT_EQ(countChildren(foam, V::kPaoPao, true), zones);
}

// The open basin is a child of the scene named after its tool; null means that it is closed.
MaskShuiPenView* basinOf(SpaStage& stage) {
    return dynamic_cast<MaskShuiPenView*>(stage.scene()->getChildByName(T::kBasin));
}

TEST(SpaBasin, OpensOnlyForADryTowelAndAPageChangeClosesItInAnyState) {
    SpaStage stage;
    stage.turnToPage(2);
    Node* basinTool = stage.tool(2, T::kBasin);
    Node* towel = stage.tool(2, T::kTowel);
    // Each round goes one stage further before the page is turned: 0 leaves the basin just opened,
    // 1 has the towel in the water, and 2 has the wringing under way.
    for (int state = 0; state < 3; ++state) {
        stage.tap(SpaStage::worldOf(basinTool));
        stage.advance(0.6f);
        MaskShuiPenView* basin = basinOf(stage);
        ASSERT_NE(basin, nullptr) << "state " << state;
        EXPECT_TRUE(stage.shelf()->getToolUsed(T::kTaskBasin));
        if (state >= 1) {
            // Dropping the dry towel on the basin puts it into the water, where a tap lifts it and
            // a second tap starts the wringing.
            stage.dragTool(towel, SpaStage::worldOf(basin->getBasin()));
            stage.advance(0.6f);
            EXPECT_TRUE(basin->getTowelInWater()->isVisible());
        }
        if (state >= 2) {
            stage.tap(SpaStage::worldOf(basin->getTowelInWater()));
            EXPECT_TRUE(basin->getLiftedTowel()->isVisible());
            stage.tap(SpaStage::worldOf(basin->getLiftedTowel()));
            // Stops partway through the wringing, which the full run below allows 1.6 s to finish.
            stage.advance(0.5f);
        }
        stage.turnToPage(3);
        EXPECT_EQ(basinOf(stage), nullptr) << "state " << state;
        // With the 0.5 s already spent this makes 2 s, longer than a whole wringing, so one that
        // was still running would have made the towel wet by now.
        stage.advance(1.5f);
        EXPECT_FALSE(stage.scene()->getIsWetTowel()) << "the wringing was cancelled";
        stage.turnToPage(2);
    }

    // Soaked and wrung, the towel is wet and the basin does not open again.
    stage.tap(SpaStage::worldOf(basinTool));
    // Waits for the basin to arrive before the towel is dropped on it; the next wait does the same
    // for the towel.
    stage.advance(0.6f);
    stage.dragTool(towel, SpaStage::worldOf(basinOf(stage)->getBasin()));
    stage.advance(0.6f);
    stage.tap(SpaStage::worldOf(basinOf(stage)->getTowelInWater()));
    stage.tap(SpaStage::worldOf(basinOf(stage)->getLiftedTowel()));
    stage.advance(1.6f);
    EXPECT_EQ(basinOf(stage), nullptr);
    EXPECT_TRUE(stage.scene()->getIsWetTowel());
    stage.tap(SpaStage::worldOf(basinTool));
    stage.advance(0.6f);
    EXPECT_EQ(basinOf(stage), nullptr);
}

// Reads the canvas that the draw manager keeps for the dirt picture, not the node on the screen.
// The alpha of the middle pixel stands for how much dirt is left there.
int dirtAlphaAtCentre() {
    Image* canvas = NuboDrawManager::getInstance().getInitImageIcon(T::kDirtCanvasFile);
    return canvas->pixelAt(canvas->width() / 2, canvas->height() / 2).a;
}

TEST(SpaTowel, TheWetTowelWipesTheDirtAndTheDirtIsBackOnTheNextVisit) {
    {
        // The inner block makes sure that the first stage is gone before the second visit builds
        // its own.
        SpaStage stage;
        stage.turnToPage(2);
        const int dirty = dirtAlphaAtCentre();
        // Without dirt at the start the wiping below would prove nothing, so the test stops here.
        ASSERT_GT(dirty, 150);
        stage.scene()->addShiMaoJin();
        Node* dirt = stage.sceneNode({V::kQuanShen, V::kZangWu});
        stage.pickUp(stage.tool(2, T::kTowel));
        for (int i = 0; i < 8; ++i) {
            // Rubs over one spot, shifting by a point so that the moves differ in position.
            stage.move(SpaStage::worldOf(dirt) + Vec2{static_cast<float>(i % 2), 0});
        }
        stage.release(SpaStage::worldOf(dirt));
        // Less than a tenth may remain: a starting alpha of 200 has to fall below 20.
        EXPECT_LT(dirtAlphaAtCentre(), dirty / 10);
        EXPECT_GE(stage.plays(T::kScrubSound), 1);
        stage.settle();
        // Leaves the step through the scene switch, as a player would, before coming back.
        NuboScreenManager::getInstance().changeScene(CS_MAP, false);
    }
    SpaStage again;
    // The canvas belongs to the shared draw manager and outlives the view, so the wiped picture
    // would still be there if the new visit did not restore it.
    EXPECT_GT(dirtAlphaAtCentre(), 150);
}

TEST(SpaShoelaces, DotsLightInOrderAndTheViewClosesWhenTheFingerLifts) {
    SpaStage stage;
    stage.turnToPage(4);
    // Dropping the shoes on the feet opens the lacing view, and the wait after it gives the view
    // time to appear.
    stage.dragTool(stage.tool(4, T::kShoes),
                   SpaStage::worldOf(stage.sceneNode({V::kQuanShen, V::kXie})));
    stage.advance(0.8f);
    MaskXieZiView* laces = nullptr;
    for (Node* child : stage.scene()->getChildren()) {
        // Keeps the first child that is a lacing view; the cast gives null for the others.
        laces = laces ? laces : dynamic_cast<MaskXieZiView*>(child);
    }
    ASSERT_NE(laces, nullptr);
    // Returns a copy of the child list, so the order of the dots stays fixed while the view
    // changes.
    auto dots = [&](const char* side) {
        return laces->getUINode()
            ->getChildByName(MaskXieZiView::kShoes)
            ->getChildByName(side)
            ->getChildren();
    };
    auto lit = [](Node* dot) { return dot->getOpacity() == MaskXieZiView::kLitOpacity; };
    const auto left = dots(MaskXieZiView::kLeftDots);
    const auto right = dots(MaskXieZiView::kRightDots);

    // Out of order: the second dot stays unlit until the first is reached.
    stage.press(SpaStage::worldOf(left[1]));
    stage.move(SpaStage::worldOf(left[1]));
    EXPECT_FALSE(lit(left[1]));
    stage.release(SpaStage::worldOf(left[1]));

    // One touch runs through all the left dots and then all the right ones without lifting.
    stage.press(SpaStage::worldOf(left[0]));
    for (Node* dot : left) {
        stage.move(SpaStage::worldOf(dot));
    }
    for (Node* dot : right) {
        stage.move(SpaStage::worldOf(dot));
    }
    for (Node* dot : left) {
        EXPECT_TRUE(lit(dot));
    }
    EXPECT_FALSE(stage.sceneNode({V::kQuanShen, V::kXie, V::kXieDai})->isVisible())
        << "not before the finger lifts";
    EXPECT_FALSE(laces->getIsClose());
    stage.release(SpaStage::worldOf(right.back()));
    // The lift closes the view and shows the tied laces at once; the view itself is gone from the
    // scene 0.6 s later.
    EXPECT_TRUE(laces->getIsClose());
    EXPECT_TRUE(stage.sceneNode({V::kQuanShen, V::kXie, V::kXieDai})->isVisible());
    stage.advance(0.6f);
    for (Node* child : stage.scene()->getChildren()) {
        EXPECT_EQ(dynamic_cast<MaskXieZiView*>(child), nullptr);
    }
}

// With the banner up the main layer is lifted; the hints must still start and end on their
// targets, wherever their points were read.
TEST(SpaHints, WithTheBannerUpTheHintPathsRunOverTheirTargets) {
    SpaStage stage;
    // Stands in for a banner of 90 points by lifting the main layer directly.
    NuboMainLayer::getInstance()->setPositionY(90);

    // The basin flies in from the basin tool as it stands on the lifted shelf.
    stage.turnToPage(2);
    Node* basinTool = stage.tool(2, T::kBasin);
    stage.tap(SpaStage::worldOf(basinTool));
    ASSERT_NE(basinOf(stage), nullptr);
    // Checked right after the tap, before the basin has had time to fly away from the tool it
    // starts at.
    EXPECT_NEAR(SpaStage::worldOf(basinOf(stage)->getBasin()).y, SpaStage::worldOf(basinTool).y, 1);

    // The shoelace hint starts on the first dot of the left lace.
    stage.turnToPage(4);
    stage.dragTool(stage.tool(4, T::kShoes),
                   SpaStage::worldOf(stage.sceneNode({V::kQuanShen, V::kXie})));
    Node* hand = nullptr;
    // Stops at the first frame in which the hand exists, so the hand is still at the start of its
    // path. After 120 frames without one the assertion below fails.
    for (int frame = 0; frame < 120 && !hand; ++frame) {
        stage.step();
        hand = NuboEffectLayer::getInstance()->getChildByName(NuboHeadManager::kMoveHeadName);
    }
    ASSERT_NE(hand, nullptr);
    MaskXieZiView* laces = nullptr;
    for (Node* child : stage.scene()->getChildren()) {
        laces = laces ? laces : dynamic_cast<MaskXieZiView*>(child);
    }
    ASSERT_NE(laces, nullptr);
    Node* firstDot = laces->getUINode()
                         ->getChildByName(MaskXieZiView::kShoes)
                         ->getChildByName(MaskXieZiView::kLeftDots)
                         ->getChildren()
                         .front();
    // The hand is in the effect layer and the dot in the lifted main layer, so their positions are
    // compared as world points.
    const Vec2 handAt = SpaStage::worldOf(hand);
    const Vec2 dotAt = SpaStage::worldOf(firstDot);
    EXPECT_NEAR(handAt.x, dotAt.x, 1);
    EXPECT_NEAR(handAt.y, dotAt.y, 1);
}

TEST(SpaLoops, TheShowerAndDryerSoundsLoopWhileHeldAndStopAtTheDrop) {
    SpaStage stage;
    for (const char* tool : {T::kShower, T::kDryer}) {
        // Compares pointers, not text, which works because the list holds the constants
        // themselves.
        const char* sound = tool == T::kShower ? T::kShowerSound : T::kDryerSound;
        Node* source = stage.tool(1, tool);
        stage.pickUp(source);
        ASSERT_EQ(NuboSoundManager::getInstance().getLoopEffects().size(), 1u) << tool;
        // Taken while the loop is running: the drop empties the list, and the id is then needed to
        // ask whether the sound still plays.
        const unsigned int id = NuboSoundManager::getInstance().getLoopEffects().front().id;
        EXPECT_NE(NuboSoundManager::getInstance().getLoopEffects().front().file.find(sound),
                  std::string::npos);
        stage.advance(1);
        EXPECT_TRUE(stage.audio().isPlaying(id)) << tool;
        stage.release(SpaStage::worldOf(source));
        // Checked with no time in between, so the sound must stop with the release itself and not
        // when the tool has flown back.
        EXPECT_FALSE(stage.audio().isPlaying(id)) << tool;
        EXPECT_TRUE(NuboSoundManager::getInstance().getLoopEffects().empty());
        stage.settle();
    }
}

TEST(SpaToy, TwoQuickClicksLeaveTheBoxInItsPlaceAndTheToyGoesIntoIt) {
    SpaStage stage;
    stage.turnToPage(3);
    Node* box = stage.sceneNode({V::kQuanShen, V::kWanJuHe});
    // Read before the first click, while the box still stands in the place it should slide into.
    const Vec2 place = box->getPosition();
    Node* toyTool = stage.tool(3, T::kToy);
    stage.tap(SpaStage::worldOf(toyTool));
    stage.advance(0.2f);
    // Clicks again 0.2 s into the slide. A slide measured from wherever the box happened to be
    // would end beside its place.
    stage.tap(SpaStage::worldOf(toyTool));
    stage.advance(0.7f);
    EXPECT_NEAR(box->getPosition().x, place.x, 0.01f);
    EXPECT_NEAR(box->getPosition().y, place.y, 0.01f);
    EXPECT_TRUE(stage.shelf()->getToolUsed(T::kTaskToy));

    // Let go beside the box, the toy stays there and can be picked up again.
    Node* toy = stage.sceneNode({V::kQuanShen, V::kWanJu});
    const Vec2 beside = SpaStage::worldOf(toy) + Vec2{0, 150};
    stage.drag(SpaStage::worldOf(toy), beside);
    EXPECT_NEAR(SpaStage::worldOf(toy).y, beside.y, 0.5f);
    // Starts where the toy was let go, so it also proves that the toy can be picked up there.
    stage.drag(beside, SpaStage::worldOf(box));
    stage.advance(1.1f);
    // There are two toy nodes: the loose one hides and the one inside the box shows in its stead.
    EXPECT_FALSE(toy->isVisible());
    EXPECT_TRUE(stage.sceneNode({V::kQuanShen, V::kWanJuHe, V::kWanJu})->isVisible());
    EXPECT_TRUE(stage.shelf()
                    ->getShelfNode({T::kToolName, T::kToyPage, T::kToy, T::kToyDoneMark})
                    ->isVisible());
    // The box stays a moment after the toy is in, then slides out by kToyBoxSlide from its place.
    stage.advance(0.6f);
    EXPECT_NEAR(box->getPosition().x, place.x + V::kToyBoxSlide, 0.01f) << "slid out again";
}

TEST(SpaStepEndView, TenBalloonsInFiveColumnsRiseUntilFullyGone) {
    SpaStage stage;
    StepEndView* balloons = StepEndView::create();
    stage.scene()->addChild(balloons);
    ASSERT_EQ(balloons->getChildrenCount(), 10u);
    const float width = 720;
    for (std::size_t i = 0; i < 10; ++i) {
        Node* balloon = balloons->getChildren()[i];
        // Columns are 720 / 6 = 120 points apart, so balloons 0 and 5 share x = 120, and balloons
        // 4 and 9 share x = 600.
        EXPECT_NEAR(balloon->getPositionX(), width / 6 * static_cast<float>(i % 5 + 1), 0.01f);
    }
    // The second wave waits 0.8 s: it has not moved when the first has.
    stage.advance(0.5f);
    const auto& risen = balloons->getChildren();
    EXPECT_GT(risen[0]->getPositionY(), risen[5]->getPositionY());
    // Each balloon is seen for the last time, one frame before it is removed, with its lower
    // edge at most one frame's rise (under 25 points) below the top of the window.
    std::map<const Node*, float> lastBottom;
    // Records before each step, so the last value kept for a balloon is from the frame before it
    // was removed. The pointers serve as keys alone and are not followed after the balloons are
    // gone.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        for (Node* balloon : balloons->getChildren()) {
            // The position is the balloon's centre, so half its scaled height is taken off: a
            // balloon of height 100 at y = 1300 has its lower edge at 1250.
            lastBottom[balloon] = balloon->getPositionY() -
                                  0.5f * balloon->getContentSize().height * balloon->getScaleY();
        }
        stage.step();
    }
    EXPECT_EQ(balloons->getChildrenCount(), 0u);
    // Ten entries mean that each balloon was seen at least once, so the loop below covers them
    // all.
    ASSERT_EQ(lastBottom.size(), 10u);
    for (const auto& [balloon, bottom] : lastBottom) {
        EXPECT_GT(bottom, 1280.0f - 25.0f);
    }
}

TEST(SpaContent, WhatEachSpaViewSaysItLoadsIsInTheSamplePack) {
    SpaStage stage;
    const ContentReport report = test::checkStatements(
        {"MaskView", "MaskToolView", "MaskShuiPenView", "MaskXieZiView", "StepEndView"});
    // A lower bound, so that a check which found hardly any nodes does not pass.
    EXPECT_GT(report.nodesChecked, 40);
}

}  // namespace
}  // namespace nubo
