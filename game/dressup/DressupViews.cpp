/*
 * Connects the views of this folder to the rest of the game in one call. Views with a scene id go
 * into the scene table as a factory plus a pointer to their content needs, while the trophy
 * celebration and the screenshot view are handed to the objects that open them. The content needs
 * are also evaluated at once and moved into the content catalog.
 */
#include "game/dressup/DressupViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/dressup/BasketDressUpListView.h"
#include "game/dressup/BasketDressUpTool1View.h"
#include "game/dressup/BasketDressUpToolView.h"
#include "game/dressup/BasketDressUpView.h"
#include "game/dressup/DressUpListView.h"
#include "game/dressup/DressUpToolView.h"
#include "game/dressup/DressUpView.h"
#include "game/dressup/PrintScreenView.h"
#include "game/dressup/SaveFaceView.h"
#include "game/dressup/SceneListView.h"
#include "game/dressup/SceneToolView.h"
#include "game/dressup/SceneView.h"
#include "game/dressup/ShowView.h"
#include "game/dressup/TrophyManager.h"
#include "game/dressup/TrophyOpenView.h"
#include "game/dressup/TrophyView.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboSceneTable.h"
#include "game/host/LockView.h"
#include "game/host/NuboLockManager.h"

namespace nubo {
namespace {

// Leaving basket decoration behind the loading cover keeps a picture of the basket for the
// wedding show.
void saveBasketPicture() {
    // The cast gives null when the main layer shows some other view or none, and then no picture
    // is kept.
    if (auto* view = dynamic_cast<BasketDressUpView*>(NuboMainLayer::getInstance()->getUINode())) {
        view->onSaveFace();
    }
}

}  // namespace

// A view with a scene needs two entries, one in the table and one in a catalog loop. List and tool
// views have no scene id, so they appear in the loops alone.
void registerDressupViews() {
    NuboSceneTable& table = NuboSceneTable::getInstance();
    ContentCatalog& catalog = ContentCatalog::getInstance();
    table.setView(
        CS_BASKET_DRESSUP, [] { return BasketDressUpView::create(); },
        &BasketDressUpView::contentNeeds);
    table.setLeaveHook(CS_BASKET_DRESSUP, saveBasketPicture);
    table.setView(
        CS_TROPHY, []() -> Node* { return TrophyView::create(); }, &TrophyView::contentNeeds);
    TrophyManager::getInstance().setShowOpenView(&TrophyOpenView::show);

    // Elements of a braced list are const, so the loop variable is a copy by value; that copy is
    // what can be moved into the catalog.
    for (ContentNeeds needs :
         {SaveFaceView::contentNeeds(), BasketDressUpView::contentNeeds(),
          BasketDressUpListView::contentNeeds(), BasketDressUpToolView::contentNeeds(),
          BasketDressUpTool1View::contentNeeds(), TrophyView::contentNeeds(),
          TrophyOpenView::contentNeeds(), LockView::contentNeeds(),
          NuboLockManager::contentNeeds()}) {
        catalog.add(std::move(needs));
    }

    table.setView(
        CS_DRESSUP, [] { return DressUpView::create(); }, &DressUpView::contentNeeds);
    table.setView(
        CS_SCENE, [] { return SceneView::create(); }, &SceneView::contentNeeds);
    table.setView(
        CS_SHOW, [] { return ShowView::create(); }, &ShowView::contentNeeds);
    // This is a factory, not a finished view: each call of it makes a new PrintScreenView.
    NuboFrameHooks::getInstance().setScreenshotView([] { return PrintScreenView::create(); });
    for (ContentNeeds needs : {DressUpView::contentNeeds(), DressUpListView::contentNeeds(),
                               DressUpToolView::contentNeeds(), SceneView::contentNeeds(),
                               SceneListView::contentNeeds(), SceneToolView::contentNeeds(),
                               ShowView::contentNeeds(), PrintScreenView::contentNeeds()}) {
        catalog.add(std::move(needs));
    }
}

}  // namespace nubo
