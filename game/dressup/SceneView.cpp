/*
 * Puts the venue step together and links its shelf to its list. The list starts hidden, and the
 * shelf's requests reach it through onAddList.
 */
#include "game/dressup/SceneView.h"

#include "game/dressup/LookScene.h"
#include "game/dressup/SceneListView.h"
#include "game/dressup/SceneToolView.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboReaderManager.h"
#include "game/steps/MapManager.h"

namespace nubo {

void SceneView::onRun() {
    NuboReaderManager::addBackground(*this, kBackgroundFile);
    // Needs the background loaded first, since the venue's nodes belong to that layout.
    LookScene::dressVenue(this);

    addChild(SceneToolView::create());
    SceneListView* list = SceneListView::create();
    addChild(list);
    list->setVisible(false);
    listView_ = list;

    MapManager::getInstance().onOpenMap(kOpensStep);
    TrophyManager::getInstance().onOpenTrophy(kOpensTrophy);
}

void SceneView::onAddList(SCENE_LIST list) {
    // The list is held weakly, so a request that comes after it is gone does nothing.
    if (SceneListView* view = listView_.get()) {
        view->onAddList(list);
    }
}

ContentNeeds SceneView::contentNeeds() {
    return {.owner = "SceneView",
            .layouts = {{.file = kBackgroundFile, .nodes = LookScene::venueNodes()}},
            .skeletons = {LookScene::curtainNeed()}};
}

}  // namespace nubo
