/*
 * Brings up the game's scene on the built sample content in one of three ways, then taps its nodes
 * or waits on it. The base stage resets everything without building a scene, so that the content
 * root can be replaced before any start-up code runs.
 */
#include "support/FrontDoorStage.h"

#include <chrono>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/storage/SettingsStore.h"
#include "game/NuboGameViews.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/NuboMain.h"

namespace nubo::test {

FrontDoorStage::FrontDoorStage(Start start) : GameStage(false) {
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    registerGameViews();
    if (start == Start::SceneOnly) {
        NuboMain().onRun();
        adoptRunningScene();
    } else {
        if (start == Start::ConsentGiven) {
            // Written before the launch, into the store the base constructor has already opened.
            SettingsStore::getInstance().setBoolForKey(NuboLocalManager::kYinSiAgreeKey, true);
        }
        launchApp();
    }
    settleLaunch();
}

Vec2 FrontDoorStage::centreOf(const Node* node) {
    Rect box = node->getBoundingBox();
    Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    const Node* parent = node->getParent();
    // The bounding box is in the parent's coordinates, so the parent converts it; a node without
    // one is taken as already in window points.
    return parent ? parent->convertToWorldSpace(centre) : centre;
}

void FrontDoorStage::tapNode(const Node* node) {
    tap(centreOf(node));
}

bool FrontDoorStage::runUntil(const std::function<bool()>& done, float realSeconds) {
    auto giveUp = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<int>(realSeconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        // At 2 ms or more a pass, 10 real seconds give at most about 5000 frames, some 83 s of
        // scene time.
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace nubo::test
