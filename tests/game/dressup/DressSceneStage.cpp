/*
 * Puts tests into a dress-up scene and lets them act on its shelf and list. The constructor resets
 * progress and sets up the banner before it switches scene, since entering is what opens steps and
 * lays out the views. A test then opens a list and chooses an icon by number; both calls advance
 * time past the animation.
 */
#include "tests/game/dressup/DressSceneStage.h"

#include <string>

#include "engine/base/MissingLookups.h"
#include "engine/host/HostCalls.h"
#include "engine/platform/FileUtils.h"
#include "game/dressup/DressListView.h"
#include "game/dressup/DressupViews.h"
#include "game/dressup/SaveFaceView.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NuboSDKManager.h"
#include "game/steps/MapManager.h"
#include "game/toolkit/ToolView.h"
#include "tests/game/dressup/LookStage.h"

namespace nubo::test {

DressSceneStage::DressSceneStage(CURRENTSCENE scene, int bannerHeight) {
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    registerDressupViews();
    // Every step and trophy closed, so that a test sees what entering the scene opens.
    MapManager::getInstance().reset();
    TrophyManager::getInstance().reset();
    if (bannerHeight > 0) {
        // The handler can run after this block has ended, so it captures its own copy of the text.
        // A height of 90 is answered as the string 90.
        std::string answer = std::to_string(bannerHeight);
        HostCalls::getInstance().registerMethod(NuboSDKManager::kBridgeClass, "getBannerHeight",
                                                NuboSDKManager::kStringResultSignature,
                                                [answer](const auto&) { return answer; });
        NuboData::getInstance().setBannerSuccess(true);
    }
    if (scene != CS_NONE) {
        enter(scene);
    }
}

void DressSceneStage::enter(CURRENTSCENE scene) {
    MissingLookups::clear();
    NuboScreenManager::getInstance().changeScene(scene, false);
    step();
}

Vec2 DressSceneStage::worldOf(const Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

void DressSceneStage::openList(Node* shelf, const std::string& tool) {
    // Only the first page of the shelf is searched, so the tool has to be on that one.
    Node* page = shelf->getChildByName(ToolView::kToolName)->getChildren().front();
    tapNode(page->getChildByName(tool));
    advance(1);
}

// Only the icons in the list's visible part are in the tree.
Node* DressSceneStage::icon(Node* list, int num) {
    for (const auto& icon : dynamic_cast<DressListView*>(list)->getIcons()) {
        if (icon->getIconNum() == num) {
            return icon.get();
        }
    }
    return nullptr;
}

void DressSceneStage::chooseIcon(Node* list, int num) {
    // The number must belong to an icon in the filled list: icon() gives nullptr otherwise, and
    // tapNode reads the node's parent. The extra 0.1 second carries time just past the landing.
    tapNode(icon(list, num));
    advance(SaveFaceView::kFlightDuration + 0.1f);
}

std::vector<std::string> DressSceneStage::drawn(Node* slot) {
    return LookStage::drawn(slot);
}

}  // namespace nubo::test
