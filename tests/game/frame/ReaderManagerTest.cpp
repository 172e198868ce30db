/*
 * Loads small layouts through NuboReaderManager and checks the scale and position each root gets
 * in the stage's 720 by 1280 window. The fixture writes one panel layout into the stage's folder
 * before each test, and the tests load it by file name. Later cases step the stage frame by frame
 * to see when a played layout leaves the scene, and ask for a layout that does not exist.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/frame/NuboReaderManager.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

constexpr const char* kPanelLayout = R"({
  "format": "nubo-layout", "version": 1,
  "root": {"type": "node", "name": "panel", "size": [680, 1024],
           "children": [{"type": "rect", "name": "button", "size": [10, 10]}]},
  "timeline": {"frameCount": 30, "tracks": []}
})";

class ReaderManager : public ::testing::Test {
protected:
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // a test loads the file.
    void SetUp() override { std::ofstream(stage.folder() + "/panel.csb") << kPanelLayout; }
    test::GameStage stage;
};

TEST_F(ReaderManager, FitsTheDesignAreaToTheWindow) {
    struct Case {
        ALIGNTYPE align;
        SCALETYPE scale;
        float sx, sy, x, y;
    };
    const float small = 720.0f / 680.0f, big = 1280.0f / 1024.0f;
    // Positions are those of the scaled area's lower left corner. SCALE_BIG gives 1.25, so the
    // area is 850 wide and x is (720 - 850) / 2 = -65. An unknown scale value leaves the size at
    // 1, and an unknown alignment leaves the root at 0, 0.
    const std::vector<Case> cases = {
        {ALIGN_CENTER, SCALE_SMALL, small, small, 0, (1280 - 1024 * small) / 2},
        {ALIGN_CENTER, SCALE_BIG, big, big, (720 - 680 * big) / 2, 0},
        {ALIGN_LEFT_TOP, SCALE_FULL, small, big, 0, 0},
        {ALIGN_RIGHT_TOP, SCALE_NONE, 1, 1, 40, 256},
        {ALIGN_CENTER_TOP, SCALE_FULL_Y, big, big, (720 - 680 * big) / 2, 0},
        {ALIGN_RIGHT_CENTER, SCALE_FULL_X, small, small, 0, (1280 - 1024 * small) / 2},
        {ALIGN_CENTER_BOTTOM, SCALE_NONE, 1, 1, 20, 0},
        {ALIGN_LEFT_CENTER, static_cast<SCALETYPE>(42), 1, 1, 0, 128},
        {static_cast<ALIGNTYPE>(0), SCALE_SMALL, small, small, 0, 0},
    };
    for (const Case& c : cases) {
        Node* root = NuboReaderManager::getNodeFromStudio680_1024("panel.csb", c.align, c.scale);
        SCOPED_TRACE(::testing::Message() << "align " << c.align << " scale " << c.scale);
        EXPECT_FLOAT_EQ(root->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(root->getScaleY(), c.sy);
        EXPECT_NEAR(root->getPositionX(), c.x, 1e-3);
        EXPECT_NEAR(root->getPositionY(), c.y, 1e-3);
        EXPECT_NE(root->getChildByName("button"), nullptr);
    }
    Node* centred =
        NuboReaderManager::getNodeFromStudio680_1024("panel.csb", ALIGN_CENTER, SCALE_SMALL);
    EXPECT_NEAR(centred->getScale(), 1.0588f, 1e-4);
    EXPECT_NEAR(centred->getPositionY(), 97.9f, 0.05f);
}

TEST_F(ReaderManager, OneShotAnimationRemovesItselfAndALoopStays) {
    Node* once =
        NuboReaderManager::getActionNodeFromStudio("panel.csb", ALIGN_CENTER, SCALE_SMALL, false);
    Node* looped =
        NuboReaderManager::getActionNodeFromStudio("panel.csb", ALIGN_CENTER, SCALE_SMALL, true);
    stage.scene()->addChild(once);
    stage.scene()->addChild(looped);
    stage.step(29);
    EXPECT_EQ(once->getParent(), stage.scene()) << "30 frames are half a second";
    stage.step(1);
    // The one-shot copy may be freed by now, so the scene is searched by name instead of using its
    // pointer.
    EXPECT_EQ(stage.find("panel")->getParent(), stage.scene());
    EXPECT_EQ(stage.scene()->getChildrenCount(), 8u) << "the looped copy stays";
    stage.advance(2);
    EXPECT_EQ(stage.scene()->getChildrenCount(), 8u);
}

TEST_F(ReaderManager, MissingLayoutGivesAnEmptyNodeOfTheDesignSize) {
    // Unscaled and centred, the 100 by 50 area starts at (720 - 100) / 2 = 310 and (1280 - 50) / 2
    // = 615.
    Node* root =
        NuboReaderManager::getNodeFromStudio("absent.csb", ALIGN_CENTER, SCALE_NONE, 100, 50);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(100, 50));
    EXPECT_EQ(root->getPosition(), Vec2(310, 615));
}

}  // namespace
}  // namespace nubo
