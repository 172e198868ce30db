/*
 * Checks the table that ties each scene value to its name, view builder and hooks, mostly by
 * driving NuboScreenManager::changeScene and looking at what came of it. A switch makes the row's
 * host calls, runs the enter hook, decodes the pictures the view needs and then builds the view
 * into the main layer. The table is a singleton, so tests register builders and hooks on the same
 * object the screen manager uses. Results are read back from the main layer, the recorded host
 * calls and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"
#include "support/GameStage.h"
#include "support/LogLines.h"

namespace nubo {
namespace {

using test::logLinesWith;

Node* namedView(const char* name) {
    Node* view = create<Node>();
    view->setName(name);
    return view;
}

// Looking a row up by its own name must give the same row back, so two rows sharing a name would
// fail here for one of them. Values just outside the range and unknown names give null.
TEST(SceneTable, EveryValueHasARowFoundByItsScriptName) {
    const NuboSceneTable& table = NuboSceneTable::getInstance();
    for (std::size_t value = 0; value < NuboSceneTable::kSceneCount; ++value) {
        const NuboSceneRow* row = table.getRow(static_cast<int>(value));
        ASSERT_NE(row, nullptr) << value;
        EXPECT_EQ(static_cast<std::size_t>(row->scene), value);
        EXPECT_EQ(table.getRowByName(row->name), row) << row->name;
    }
    EXPECT_STREQ(table.getRow(CS_BASKET_DRESSUP)->name, "CS_BASKET_DRESSUP");
    EXPECT_EQ(table.getRow(-1), nullptr);
    EXPECT_EQ(table.getRow(CS_TROPHY + 1), nullptr);
    EXPECT_EQ(table.getRowByName("CS_ELSEWHERE"), nullptr);
}

TEST(SceneTable, RegisteredViewIsBuiltAfterTheRowsHostCallsAndEnterHook) {
    test::GameStage stage;
    NuboSceneTable& table = NuboSceneTable::getInstance();
    bool bannerBeforeEnter = false;
    // The order can only be seen from inside the hook: once changeScene returns, the host calls,
    // the hook and the view are all done.
    table.setEnterHook(CS_MASK, [&] {
        bannerBeforeEnter = HostCalls::getInstance().wasCalled("showBanner") &&
                            HostCalls::getInstance().wasCalled("showInterstitial");
        EXPECT_EQ(NuboMainLayer::getInstance()->getUINode(), nullptr) << "the view comes later";
    });
    table.setView(CS_MASK, [] { return namedView("mask_view"); });

    NuboScreenManager::getInstance().changeScene(CS_MASK, false);
    ASSERT_NE(NuboMainLayer::getInstance()->getUINode(), nullptr);
    EXPECT_EQ(NuboMainLayer::getInstance()->getUINode()->getName(), "mask_view");
    EXPECT_TRUE(bannerBeforeEnter);
}

// The pictures a view states, and those of its layouts, are decoded before the view is built,
// quietly: a picture or layout it never asks for, missing or broken, is not reported.
TEST(SceneTable, AViewsPicturesAreDecodedBeforeItIsBuilt) {
    // The builder itself counts the cached textures, which proves the decoding came before the
    // view and not merely during the switch.
    test::GameStage stage;
    TestTempDir dir;
    // Pictures of their own, large enough together to be decoded side by side.
    std::uint32_t noise = 1;
    for (const char* name : {"stated1.png", "stated2.png", "laid1.png", "laid2.png"}) {
        RefPtr<Image> picture = create<Image>(200, 200);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                // The unsigned arithmetic wraps at 32 bits and starts from 1, so each run draws
                // the same noise. The first value is 1015568748, whose top three bytes make the
                // pixel 60, 136, 89. The state carries over from picture to picture, so the four
                // differ, and noise hardly compresses, which keeps the files large.
                noise = noise * 1664525u + 1013904223u;
                picture->setPixel(
                    x, y,
                    {static_cast<std::uint8_t>(noise >> 24), static_cast<std::uint8_t>(noise >> 16),
                     static_cast<std::uint8_t>(noise >> 8), 255});
            }
        }
        ASSERT_TRUE(picture->saveToPNG(dir.file(name)));
    }
    // The second sprite sits one node deeper, so the search for pictures has to go down through
    // nested children.
    dir.write("view.csb", R"({"format": "nubo-layout", "version": 1, "root": {"type": "node",
        "children": [{"type": "sprite", "image": "laid1.png"},
                     {"type": "node", "children": [{"type": "sprite", "image": "laid2.png"}]}]}})");
    dir.write("broken.csb", "not a layout");
    FileUtils::getInstance().addSearchPath(dir.path().string());
    NuboSceneTable& table = NuboSceneTable::getInstance();
    // Textures may be cached already, so the test counts the growth from here.
    const std::size_t before = TextureCache::getInstance().size();
    std::size_t cachedWhenBuilt = 0;
    table.setView(
        CS_MASK,
        [&] {
            cachedWhenBuilt = TextureCache::getInstance().size() - before;
            return namedView("mask_view");
        },
        [] {
            return ContentNeeds{.owner = "test view",
                                .layouts = {{"view.csb", {}}, {"broken.csb", {}}, {"gone.csb", {}}},
                                .pictures = {"stated1.png", "stated2.png", "nope.png"}};
        });
    NuboScreenManager::getInstance().changeScene(CS_MASK, false);
    // The builder holds references to this test's locals while the table outlives them, so it is
    // taken out before they go.
    table.setView(CS_MASK, nullptr);
    FileUtils::getInstance().clearSearchPaths();
    // Four are stated1, stated2, laid1 and laid2; the missing picture and the two unusable layouts
    // add nothing and do not stop the rest.
    EXPECT_EQ(cachedWhenBuilt, 4u);
    for (const char* unasked : {"nope.png", "broken.csb", "gone.csb"}) {
        EXPECT_EQ(logLinesWith(unasked), 0) << unasked;
    }
}

TEST(SceneTable, SceneWithoutAViewLogsOneLineAndBuildsNothing) {
    test::GameStage stage;
    NuboScreenManager::getInstance().changeScene(CS_SCENE, false);
    EXPECT_EQ(NuboMainLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(logLinesWith("no view registered for CS_SCENE"), 1);
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("showBanner")) << "the row's rules still hold";
}

TEST(SceneTable, LeaveHookRunsOnlyWhenTheCoverHidesTheSwitch) {
    test::GameStage stage;
    NuboSceneTable& table = NuboSceneTable::getInstance();
    NuboScreenManager& screens = NuboScreenManager::getInstance();
    table.setView(CS_BASKET_DRESSUP, [] { return namedView("basket_dressup"); });
    int saves = 0;
    // The hook runs inside changeScene, before the old view is removed. A failed ASSERT here
    // returns from the lambda alone, so the count is raised first.
    table.setLeaveHook(CS_BASKET_DRESSUP, [&] {
        ++saves;
        Node* view = NuboMainLayer::getInstance()->getUINode();
        ASSERT_NE(view, nullptr) << "the view being left is still there to be saved";
        EXPECT_EQ(view->getName(), "basket_dressup");
    });

    screens.changeScene(CS_BASKET_DRESSUP, false);
    screens.changeScene(CS_MAP, false);
    EXPECT_EQ(saves, 0) << "an instant switch skips the save";
    screens.changeScene(CS_BASKET_DRESSUP, false);
    screens.changeScene(CS_MAP, true);
    EXPECT_EQ(saves, 1);
    // One second carries the covered switch past 0.9 s, when the new view is built, so the next
    // switch really leaves the map.
    stage.advance(1.0f);
    screens.changeScene(CS_HOME, true);
    EXPECT_EQ(saves, 1) << "only the scene being left runs its hook";
}

TEST(SceneTable, HooksForANonSceneAreRefusedWithALogLine) {
    test::GameStage stage;
    NuboSceneTable& table = NuboSceneTable::getInstance();
    table.setView(static_cast<CURRENTSCENE>(42), [] { return namedView("stray"); });
    table.setLeaveHook(static_cast<CURRENTSCENE>(-3), [] {});
    // The refusal names the number it was given, so each bad value can be told apart in the log.
    EXPECT_EQ(logLinesWith("no scene 42"), 1);
    EXPECT_EQ(logLinesWith("no scene -3"), 1);
}

}  // namespace
}  // namespace nubo
