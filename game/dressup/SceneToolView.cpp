/*
 * Shows the venue shelf and passes a chosen category on to the scene. The rows come from
 * SceneListView, and openList hands the row's style to the parent.
 */
#include "game/dressup/SceneToolView.h"

#include "game/dressup/SceneListView.h"
#include "game/dressup/SceneView.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

void SceneToolView::onRun() {
    loadLayout(kLayoutFile, ALIGN_CENTER_BOTTOM, SCALE_FULL_X);
}

const std::vector<DressListRule>& SceneToolView::getRules() const {
    return SceneListView::rules();
}

void SceneToolView::openList(int style) {
    // Works only as a direct child of a SceneView; with another parent, or none, the request is
    // dropped.
    if (auto* view = dynamic_cast<SceneView*>(getParent())) {
        view->onAddList(static_cast<SCENE_LIST>(style));
    }
}

ContentNeeds SceneToolView::contentNeeds() {
    return {.owner = "SceneToolView",
            .layouts = {shelfNeed(kLayoutFile, kPageName, SceneListView::rules())},
            .sounds = {NuboSoundManager::kClickSound}};
}

}  // namespace nubo
