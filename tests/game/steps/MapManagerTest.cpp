/*
 * Checks how the map's steps are opened and saved, on the progress store fixture. Opening a closed
 * step changes the shared manager, marks the step as new and writes a snapshot to the store; the
 * other cases must leave the stored rows as they were.
 */
#include "game/steps/MapManager.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/ProgressStoreTest.h"

namespace nubo {
namespace {

using MapManagerTest = ProgressStoreTest;

TEST_F(MapManagerTest, FreshManagerHasSixClosedSteps) {
    MapManager& manager = MapManager::getInstance();
    ASSERT_EQ(manager.getMaps().size(), 6u);
    for (int id = 1; id <= 6; ++id) {
        // The list is ordered by id, so step n sits at index n - 1.
        EXPECT_EQ(manager.getMaps()[id - 1].id, id);
        MAP_TYPE map = manager.getMap(id);
        EXPECT_FALSE(map.open || map.buyOpen) << "step " << id;
    }
    EXPECT_EQ(manager.getNewOpenMap(), 0);
    // An id outside the list gives back a closed record carrying the id that was asked for.
    MAP_TYPE unknown = manager.getMap(9);
    EXPECT_EQ(unknown.id, 9);
    EXPECT_FALSE(unknown.open || unknown.buyOpen);
}

TEST_F(MapManagerTest, OpeningAClosedStepMarksItNewAndSavesTheSnapshot) {
    // A value that has nothing to do with the map, to show that opening a step saves the whole
    // snapshot and not just its own row.
    NuboData::getInstance().setCoinNum(8);
    MapManager::getInstance().onOpenMap(2);
    EXPECT_TRUE(MapManager::getInstance().getMap(2).open);
    EXPECT_FALSE(MapManager::getInstance().getMap(2).buyOpen);
    EXPECT_FALSE(MapManager::getInstance().getMap(3).open);
    EXPECT_EQ(MapManager::getInstance().getNewOpenMap(), 2);

    Rows written = rows();
    EXPECT_EQ(written["map2_open"], "integer:1");
    EXPECT_EQ(written["map3_open"], "integer:0");
    EXPECT_EQ(written["coin"], "integer:8");
}

TEST_F(MapManagerTest, OpeningAnOpenStepWritesNothing) {
    // After this read all six steps count as open, and the write gives the store a full set of
    // rows to compare with.
    NuboLocalManager::getInstance().onReadLocal();
    NuboLocalManager::getInstance().onWriteLocal();
    // Values no snapshot would write: any save would overwrite them.
    store().setBoolForKey("map2_open", false);
    store().setIntegerForKey("coin", 777);
    Rows before = rows();
    for (int id = 1; id <= 6; ++id) {
        MapManager::getInstance().onOpenMap(id);
    }
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(MapManager::getInstance().getNewOpenMap(), 0) << "no sparkle for an open step";
}

TEST_F(MapManagerTest, UnknownStepIsLoggedAndChangesNothing) {
    // The ids just below and just above the valid range of 1 to 6, and a negative one.
    for (int id : {0, 7, -1}) {
        MapManager::getInstance().onOpenMap(id);
        EXPECT_TRUE(Log::contains("map: no step with id " + std::to_string(id)));
    }
    EXPECT_EQ(MapManager::getInstance().getNewOpenMap(), 0);
    EXPECT_EQ(MapManager::getInstance().getMaps().size(), 6u);
    EXPECT_TRUE(rows().empty());
}

}  // namespace
}  // namespace nubo
