/*
 * Builds the girl's scene in order: layouts, shelf, hidden list, the girl herself, then the map
 * step and trophy. A category goes from the shelf to onAddList here and on to the list, so the
 * shelf needs no pointer to it.
 */
#include "game/dressup/DressUpView.h"

#include "game/dressup/DressUpListView.h"
#include "game/dressup/DressUpToolView.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/LookScene.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/steps/MapManager.h"

namespace nubo {

void DressUpView::onRun() {
    // The layouts come first because the girl's slots and eyelids used below are nodes inside
    // them.
    NuboReaderManager::addSceneLayouts(*this, kBackgroundFile, kLayoutFile);

    DressUpToolView* tools = DressUpToolView::create();
    addChild(tools);
    toolView_ = tools;
    DressUpListView* list = DressUpListView::create();
    addChild(list);
    list->setVisible(false);
    listView_ = list;

    LookScene::drawGirl(this);
    onEye();
    // Reaching this step is what earns them.
    MapManager::getInstance().onOpenMap(kOpensStep);
    TrophyManager::getInstance().onOpenTrophy(kOpensTrophy);
}

void DressUpView::onEye() {
    LookScene::blink(
        NuboNodeFinder::getPath(
            getUINode(), {LookCatalog::kGirlName, LookScene::kBodyName, LookScene::kEyelidsName}),
        kEyesOpenFor);
}

void DressUpView::onAddList(DRESS_UP_LIST list) {
    // The list is held weakly, so a request that arrives after it is gone does nothing.
    if (DressUpListView* view = listView_.get()) {
        view->onAddList(list);
    }
}

ContentNeeds DressUpView::contentNeeds() {
    return {.owner = "DressUpView",
            .layouts = {{.file = kBackgroundFile},
                        {.file = kLayoutFile, .nodes = LookScene::girlNodes(false)}}};
}

}  // namespace nubo
