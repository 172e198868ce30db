/*
 * Checks how the map screen shows the steps and where a tap on them leads. The view takes each
 * step's state from the shared MapManager, so tests that need another state change it before the
 * map is shown. A pick closes the map to further taps, plays a bounce and then changes the scene,
 * and the tests advance the clock across those stages.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/NodePath.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"
#include "game/steps/MapManager.h"
#include "game/steps/MapView.h"
#include "support/FrontDoorStage.h"
#include "support/LogLines.h"

namespace nubo {
namespace {

// The state of the steps must be set up before this call, since it decides what the new view
// shows.
MapView* showMap() {
    MapView* map = MapView::create();
    NuboMainLayer::getInstance()->addUINode(map);
    return map;
}

// Steps share one name, as do placeholders, and the tag tells them apart; this collects all direct
// children with the name.
std::vector<Node*> named(MapView* map, const char* name) {
    std::vector<Node*> found;
    for (Node* child : map->getUINode()->getChildren()) {
        if (child->getName() == name) {
            found.push_back(child);
        }
    }
    return found;
}

Node* stepButton(MapView* map, int id) {
    for (Node* step : named(map, MapView::kStepName)) {
        if (step->getTag() == id) {
            return step;
        }
    }
    return nullptr;
}

TEST(StepMap, AfterStartUpEveryStepShowsInColourWithoutPlaceholderPulseOrSparkle) {
    test::FrontDoorStage stage;
    MapView* map = showMap();
    stage.advance(1);
    std::vector<Node*> steps = named(map, MapView::kStepName);
    // The map draws five step buttons, although the manager keeps six records.
    ASSERT_EQ(steps.size(), 5u);
    for (Node* step : steps) {
        SCOPED_TRACE(step->getTag());
        EXPECT_TRUE(NodePath::isShown(step));
        EXPECT_EQ(step->getColor(), Color3B::white());
        // No running action means no pulse, and the scale check below rules out a pulse that was
        // stopped halfway.
        EXPECT_EQ(step->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(step->getScale(), 1);
    }
    for (Node* placeholder : named(map, MapView::kStepPlaceholderName)) {
        EXPECT_FALSE(placeholder->isVisible());
    }
    // Sparkles are added to the effect layer, so an empty layer means that there are none.
    EXPECT_EQ(NuboEffectLayer::getInstance()->getChildrenCount(), 0u);
}

TEST(StepMap, StepsShowTheirStateGreyPulsingOrPlaceholderAndTheNewOneSparklesOnce) {
    test::FrontDoorStage stage;
    // A reference into the shared manager: the edits below change the real state and outlast the
    // view, which is why the test ends with a reset.
    std::vector<MAP_TYPE>& maps = MapManager::getInstance().getMaps();
    maps[1].buyOpen = false;  // step 2: open, not bought
    maps[2].open = false;     // step 3: closed
    maps[2].buyOpen = false;
    MapManager::getInstance().setNewOpenMap(4);

    MapView* map = showMap();
    Node* grey = stepButton(map, 2);
    EXPECT_TRUE(grey->isVisible());
    EXPECT_EQ(grey->getColor(), Color3B::gray());
    // Half a second brings the grey step close to the far end of its pulse.
    stage.advance(0.5f);
    EXPECT_NEAR(grey->getScale(), MapView::kGreyPulseScale, 0.01f);
    EXPECT_FALSE(stepButton(map, 3)->isVisible());
    for (Node* placeholder : named(map, MapView::kStepPlaceholderName)) {
        // The placeholder stands in for the closed step alone, so just the one with tag 3 may
        // show.
        EXPECT_EQ(placeholder->isVisible(), placeholder->getTag() == 3);
    }
    EXPECT_GT(NuboEffectLayer::getInstance()->getChildrenCount(), 0u) << "step 4 sparkles";
    // Showing the map uses the mark up, so the next visit would not sparkle for step 4 again.
    EXPECT_EQ(MapManager::getInstance().getNewOpenMap(), 0);

    // The closed step takes no tap; the map stays usable.
    stage.tap(test::FrontDoorStage::centreOf(stepButton(map, 3)));
    EXPECT_FALSE(map->getIsClose());
    // Puts the shared steps back for the tests that run after this one.
    MapManager::getInstance().reset();
}

struct PickCase {
    const char* name;
    const char* target;
    CURRENTSCENE scene;
};

class StepMapPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(StepMapPick, LeadsToItsScene) {
    test::FrontDoorStage stage;
    // The map is built by hand without a scene switch, so the current scene is set here to make
    // the later change visible.
    NuboScreenManager::getInstance().CurrentScene = CS_MAP;
    MapView* map = showMap();
    Node* target = NodePath::find(map, GetParam().target);
    ASSERT_NE(target, nullptr);
    stage.tapNode(target);
    EXPECT_TRUE(map->getIsClose());
    stage.advance(0.6f);
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_MAP) << "the bounce comes first";
    // Makes 0.8 s since the tap, by which time the bounce has ended and the scene has changed.
    stage.advance(0.2f);
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, GetParam().scene);

    // Behind the cover the scene's view is built, or, for a scene whose view is not there yet,
    // one line says so.
    stage.advance(1.2f);
    const NuboSceneRow* row = NuboSceneTable::getInstance().getRow(GetParam().scene);
    ASSERT_NE(row, nullptr);
    // A scene without a view function must be reported exactly once, so a repeated message fails
    // too.
    if (row->createView) {
        EXPECT_NE(NuboMainLayer::getInstance()->getUINode(), nullptr);
    } else {
        EXPECT_EQ(test::logLinesWith(std::string("no view registered for ") + row->name), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(StepMap, StepMapPick,
                         ::testing::Values(PickCase{"spa", "step#1", CS_MASK},
                                           PickCase{"basket", "step#2", CS_BASKET},
                                           PickCase{"dressup", "step#3", CS_DRESSUP},
                                           PickCase{"venue", "step#4", CS_SCENE},
                                           PickCase{"show", "step#5", CS_SHOW},
                                           PickCase{"cup", "jiangbei", CS_TROPHY}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepMap, ATouchThatLeavesTheStepSelectsNothing) {
    test::FrontDoorStage stage;
    NuboScreenManager::getInstance().CurrentScene = CS_MAP;
    MapView* map = showMap();
    Node* spa = stepButton(map, 1);
    stage.press(test::FrontDoorStage::centreOf(spa));
    // Pressed on step 1 and let go on step 5, the touch must select neither of them.
    stage.release(test::FrontDoorStage::centreOf(stepButton(map, 5)));
    EXPECT_FALSE(map->getIsClose());
    stage.advance(1.5f);
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_MAP);

    stage.tapNode(spa);
    EXPECT_TRUE(map->getIsClose()) << "the map still takes a tap";
    // Comes while step 1 is still bouncing. Were it accepted, the scene would end up as CS_BASKET
    // instead of CS_MASK.
    stage.tapNode(stepButton(map, 2));
    stage.advance(1);
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_MASK) << "one selection only";
}

TEST(StepMap, AStepWithoutASceneBouncesAndGoesNowhere) {
    test::FrontDoorStage stage;
    NuboScreenManager::getInstance().CurrentScene = CS_MAP;
    MapView* map = showMap();
    Node* spa = stepButton(map, 1);
    // The tag decides which scene a step leads to, so a new tag on an ordinary button is enough to
    // get a step without a scene.
    spa->setTag(6);
    stage.tapNode(spa);
    stage.advance(1);
    EXPECT_TRUE(Log::contains("map: step 6 leads to no scene"));
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_MAP);
}

}  // namespace
}  // namespace nubo
