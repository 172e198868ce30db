/*
 * Plays the trophy room through the real screens: earning a trophy, the celebration that takes the
 * place of a scene switch, carrying trophies to their silhouettes, and coming back after a
 * restart. The fixture sets up the records before the room opens, then finds trophies and
 * silhouettes by name and tag and moves them with simulated touches. What a touch did is read from
 * three places: the node, the manager's record and the settings store. The last test needs no room
 * and measures the range of the drift points directly.
 */
#include "game/dressup/TrophyView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/NodePath.h"
#include "engine/storage/SettingsStore.h"
#include "game/dressup/DressupViews.h"
#include "game/dressup/TrophyManager.h"
#include "game/dressup/TrophyOpenView.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "support/CaseNames.h"
#include "support/SamplePackStage.h"

namespace nubo {
namespace {

using test::SamplePackStage;

class TrophyRoom : public ::testing::Test {
protected:
    static TrophyManager& trophies() { return TrophyManager::getInstance(); }
    static int scene() { return NuboScreenManager::getInstance().CurrentScene; }

    // Trophies earned (and placed) earlier, as the saved progress gives them back at start-up.
    static void earned(std::initializer_list<int> open, std::initializer_list<int> placed = {}) {
        // Sets the flags on the records themselves. Going through onOpenTrophy would also save and
        // leave a trophy waiting to be celebrated, which these tests do not want.
        for (int id : open) {
            trophies().getTrophies()[static_cast<std::size_t>(id - 1)].open = true;
        }
        for (int id : placed) {
            trophies().getTrophies()[static_cast<std::size_t>(id - 1)].lock = true;
        }
    }
    static void openRoom() { NuboScreenManager::getInstance().changeScene(CS_TROPHY, false); }

    static TrophyView* room() {
        // Null when the main layer is showing another view, so a test that has just switched
        // scenes can assert on it.
        return dynamic_cast<TrophyView*>(NuboMainLayer::getInstance()->getUINode());
    }
    // All trophies share one name and all silhouettes another, so the tag, which is the trophy's
    // id, has to match as well.
    static Node* roomNode(const char* name, int tag) {
        for (Node* child : room()->getUINode()->getChildren()) {
            if (child->getName() == name && child->getTag() == tag) {
                return child;
            }
        }
        return nullptr;
    }
    static Node* trophy(int tag) { return roomNode(TrophyView::kTrophyName, tag); }
    static Node* silhouette(int tag) { return roomNode(TrophyView::kSilhouetteName, tag); }
    static TrophyOpenView* popup() {
        // Looks by type among the children of the effect layer and gives null when no celebration
        // is up.
        for (Node* child : NuboEffectLayer::getInstance()->getChildren()) {
            if (auto* view = dynamic_cast<TrophyOpenView*>(child)) {
                return view;
            }
        }
        return nullptr;
    }
    static std::string savedLock(int id) {
        SettingsStore& store = SettingsStore::getInstance();
        const std::string key = NuboLocalManager::itemKey(NuboLocalManager::kTrophyPrefix, id,
                                                          NuboLocalManager::kTrophyLockSuffix);
        // A missing row reads as "unsaved", which keeps it apart from a stored 0.
        return store.hasKey(key) ? std::to_string(store.getIntegerForKey(key)) : "unsaved";
    }
    // Presses on the trophy and carries it in ten moves to the point, without lifting.
    void carry(Node* carried, Vec2 to) {
        // Taken from where the trophy is at this moment, since a loose one keeps drifting and an
        // earlier point might miss it.
        const Vec2 from = SamplePackStage::worldOf(carried);
        stage.press(from);
        for (int i = 1; i <= 10; ++i) {
            // Step i lies i tenths of the way along, so the tenth move ends on the target. The
            // finger stays down, and callers lift it themselves if they want a drop.
            stage.move(from + (to - from) * (i / 10.0f));
        }
    }
    // The trophy is somewhere else a second later.
    bool drifting(Node* node) {
        // Moves the clock on by one second as a side effect, which counts in tests that keep time.
        const Vec2 before = node->getPosition();
        stage.advance(1);
        return node->getPosition() != before;
    }

    SamplePackStage stage;
};

TEST_F(TrophyRoom, NextAfterAFinishedStepCelebratesForFourSecondsThenOpensTheRoom) {
    NuboScreenManager::getInstance().changeScene(CS_MASK, false);
    // Makes trophy 1 the pending one, and this is what turns the tap on the next button into a
    // celebration.
    trophies().onOpenTrophy(1);
    NuboButtonLayer::getInstance()->onNextVisible(true);
    stage.advance(2);
    Node* next =
        stage.find(std::string(NuboButtonLayer::kNextMenuName) + "/" + NuboButtonLayer::kNextName);
    ASSERT_NE(next, nullptr);
    stage.tap(SamplePackStage::worldOf(next));

    TrophyOpenView* shown = popup();
    ASSERT_NE(shown, nullptr) << "the celebration takes the place of the switch to the map";
    // The pop-up removes itself during the test. The weak pointer turns null when that happens,
    // where the plain one would be left dangling.
    WeakPtr<TrophyOpenView> weakPopup(shown);
    EXPECT_EQ(scene(), CS_MASK);
    // Showing the pop-up uses up the pending trophy, so the switch that follows it is not held up
    // again.
    EXPECT_EQ(trophies().getNewOpenTrophy(), 0);
    for (int id = 1; id <= TrophyManager::kTrophyCount; ++id) {
        Node* shownTrophy = NodePath::find(shown->getUINode(), "jiangbei#" + std::to_string(id));
        ASSERT_NE(shownTrophy, nullptr);
        // The pop-up holds all seven trophies and shows just the one that was earned.
        EXPECT_EQ(shownTrophy->isVisible(), id == 1) << "trophy " << id;
    }
    EXPECT_EQ(stage.plays(TrophyOpenView::kCheerSound), 1);
    // The pop-up holds every touch: the next button under it does not take the player away.
    stage.tap(SamplePackStage::worldOf(next));
    // The waits add up to 0.6 + 3.2 = 3.8 seconds, when the pop-up must still be there, and then
    // to 4.1, when it must be gone and the room open.
    stage.advance(0.6f);
    ASSERT_NE(weakPopup.get(), nullptr) << "the switch to the map went ahead under the pop-up";
    EXPECT_TRUE(weakPopup->getUINode()->getChildByName(TrophyOpenView::kGlowName)->isVisible());

    stage.advance(3.2f);
    ASSERT_NE(weakPopup.get(), nullptr) << "still celebrating before four seconds";
    EXPECT_EQ(scene(), CS_MASK);
    stage.advance(0.3f);
    EXPECT_EQ(weakPopup.get(), nullptr);
    EXPECT_EQ(scene(), CS_TROPHY);
    ASSERT_NE(room(), nullptr);
    EXPECT_TRUE(trophy(1)->isVisible());
    EXPECT_FALSE(trophy(2)->isVisible());
    EXPECT_TRUE(drifting(trophy(1)));
}

TEST_F(TrophyRoom, ASwitchToTheRoomItselfIsNotHeldUpByAPendingTrophy) {
    trophies().onOpenTrophy(2);
    openRoom();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(scene(), CS_TROPHY);
    // The number is still pending because no celebration was shown, in contrast to the way through
    // the next button.
    EXPECT_EQ(trophies().getNewOpenTrophy(), 2);
    EXPECT_EQ(stage.plays(TrophyView::kNewTrophySound), 1) << "the room greets the new trophy";
}

TEST_F(TrophyRoom, ATrophyOnItsOwnSilhouetteLocksAtOnceAndMovesNoMore) {
    earned({1, 2});
    openRoom();
    Node* carried = trophy(1);
    // Noted before the carry, so that the later checks compare with the place on the shelf and not
    // with wherever the trophy ended up.
    const Vec2 place = silhouette(1)->getPosition();
    carry(carried, SamplePackStage::worldOf(silhouette(1)));

    EXPECT_EQ(carried->getOpacity(), TrophyView::kPlacedOpacity);
    EXPECT_EQ(carried->getPosition(), place);
    // The finger is still down here: the lock comes from a move that reaches the silhouette, not
    // from lifting.
    EXPECT_TRUE(trophies().getTrophy(1).lock);
    EXPECT_EQ(savedLock(1), "1");
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 1);

    // Plants a 7 in the saved row as a marker. The manager would save a 1, so any second save
    // during the moves that follow would wipe it out.
    SettingsStore::getInstance().setIntegerForKey(
        NuboLocalManager::itemKey(NuboLocalManager::kTrophyPrefix, 1,
                                  NuboLocalManager::kTrophyLockSuffix),
        7);
    // Goes away and comes back under the same touch, which would place the trophy a second time if
    // the first placing had not ended the carry.
    stage.move(SamplePackStage::worldOf(silhouette(1)) + Vec2{150, -200});
    stage.move(SamplePackStage::worldOf(silhouette(1)));
    EXPECT_EQ(carried->getPosition(), place);
    EXPECT_EQ(savedLock(1), "7") << "no second save";
    stage.release(SamplePackStage::worldOf(silhouette(1)) + Vec2{150, -200});
    stage.advance(2);
    EXPECT_EQ(carried->getPosition(), place);
    EXPECT_FLOAT_EQ(carried->getScale(), 1.0f);
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 1);

    // A placed trophy cannot be picked up again.
    carry(carried, {100, 100});
    stage.release({100, 100});
    EXPECT_EQ(carried->getPosition(), place);
}

TEST_F(TrophyRoom, AnotherTrophysSilhouetteDoesNotHoldItAndItDriftsAgain) {
    earned({1, 2});
    openRoom();
    Node* carried = trophy(1);
    // Trophy 2 is earned but not placed, so its silhouette is free and only the mismatch of ids
    // can refuse trophy 1.
    const Vec2 drop = SamplePackStage::worldOf(silhouette(2));
    carry(carried, drop);
    stage.release(drop);
    // The carried look stays after the drop, while the scale is back at 1 once the trophy has
    // drifted for a second.
    EXPECT_EQ(carried->getOpacity(), TrophyView::kCarriedOpacity);
    EXPECT_FALSE(trophies().getTrophy(1).lock);
    EXPECT_FALSE(trophies().getTrophy(2).lock);
    EXPECT_EQ(savedLock(1), "unsaved");
    EXPECT_TRUE(drifting(carried));
    EXPECT_FLOAT_EQ(carried->getScale(), 1.0f);
}

TEST_F(TrophyRoom, AfterARestartPlacedTrophiesSitOnTheShelfAndOpenOnesDriftFromNewPoints) {
    // Alone in the room, so that the press cannot find another trophy drifting over it.
    earned({3});
    openRoom();
    carry(trophy(3), SamplePackStage::worldOf(silhouette(3)));
    stage.release(SamplePackStage::worldOf(silhouette(3)));
    ASSERT_TRUE(trophies().getTrophy(3).lock);
    for (int id : {1, 2, 4}) {
        // Earned while the room is open and after trophy 3 was placed. Each call saves the whole
        // progress, so the store holds the lock and the new trophies together.
        trophies().onOpenTrophy(id);
    }

    // A new run reads the same store back.
    NuboScreenManager::getInstance().changeScene(CS_MAP, false);
    // Empties the memory first, so that what the room shows afterwards can only have come from the
    // store.
    trophies().reset();
    NuboLocalManager::getInstance().onReadLocal();
    registerDressupViews();
    openRoom();
    EXPECT_EQ(trophy(3)->getPosition(), silhouette(3)->getPosition());
    EXPECT_FALSE(drifting(trophy(3)));
    for (int id : {1, 2, 4}) {
        EXPECT_TRUE(trophy(id)->isVisible()) << id;
        // An open trophy that was not placed starts away from its silhouette, so it cannot be
        // mistaken for one on the shelf.
        EXPECT_NE(trophy(id)->getPosition(), silhouette(id)->getPosition()) << id;
        EXPECT_TRUE(drifting(trophy(id))) << id;
    }
    for (int id : {5, 6, 7}) {
        EXPECT_FALSE(trophy(id)->isVisible()) << "trophy " << id << " is never shown";
    }
}

TEST_F(TrophyRoom, TrophiesFiveToSevenNeverShowEvenWhenEveryOtherIsPlaced) {
    // Even with the first four placed and the shelf complete, the remaining three stay hidden.
    // They are not earned here.
    earned({1, 2, 3, 4}, {1, 2, 3, 4});
    openRoom();
    for (int id = 1; id <= TrophyManager::kTrophyCount; ++id) {
        EXPECT_EQ(trophy(id)->isVisible(), id <= 4) << "trophy " << id;
    }
}

// A trophy's size with the lowest and highest whole coordinates its drift points may take on each
// axis, both ends included.
struct DriftCase {
    const char* label;
    Size size;
    int minX, maxX, minY, maxY;
};

class DriftBox : public ::testing::TestWithParam<DriftCase> {};

// The room is 680 x 1024 with its top 140 units kept free; the whole trophy stays inside, and
// the upper bound wins when a trophy is too large to fit.
TEST_P(DriftBox, PointsStayWhereTheWholeTrophyShows) {
    const DriftCase& c = GetParam();
    // A fixed seed gives the same 4000 points on every run, so the test cannot pass one day and
    // fail the next.
    Random::seed(7);
    RefPtr<Node> node = create<Node>();
    node->setContentSize(c.size);
    // Each low starts at the upper bound and each high at the lower one, so only points that were
    // really drawn can pull them out to the expected ends.
    int lowX = c.maxX, highX = c.minX, lowY = c.maxY, highY = c.minY;
    for (int i = 0; i < 4000; ++i) {
        Vec2 point = TrophyView::getJiangBeiActionVec2(node.get());
        // Drift points are whole numbers, so turning them into int below loses nothing.
        ASSERT_EQ(point.x, static_cast<int>(point.x));
        lowX = std::min(lowX, static_cast<int>(point.x));
        highX = std::max(highX, static_cast<int>(point.x));
        lowY = std::min(lowY, static_cast<int>(point.y));
        highY = std::max(highY, static_cast<int>(point.y));
    }
    // Asks for equality and not just for staying inside, so a range that is too narrow fails as
    // well. The widest case has 585 values for x and 773 for y, few enough for 4000 draws to reach
    // the ends.
    EXPECT_EQ(lowX, c.minX);
    EXPECT_EQ(highX, c.maxX);
    EXPECT_EQ(lowY, c.minY);
    EXPECT_EQ(highY, c.maxY);
}

// For 96 x 112, x runs from 96 / 2 = 48 to 680 - 48 = 632, and y from 56 to 1024 - 140 - 56 = 828.
// For 95 x 111 the halves are cut down: 47.5 gives 47 and 632.5 gives 632. At a width of 800 the
// lower bound of 400 lies above the upper one of 680 - 400 = 280, so every point gets 280; a
// height of 900 gives 884 - 450 = 434 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DriftBox,
    ::testing::Values(DriftCase{"shelf trophy 96 x 112", {96, 112}, 48, 632, 56, 828},
                      DriftCase{"odd size 95 x 111", {95, 111}, 47, 632, 55, 828},
                      DriftCase{"as wide as the room", {680, 100}, 340, 340, 50, 834},
                      DriftCase{"wider than the room", {800, 100}, 280, 280, 50, 834},
                      DriftCase{"taller than the drift band", {100, 900}, 50, 630, 434, 434}),
    test::namedBy(&DriftCase::label));

}  // namespace
}  // namespace nubo
