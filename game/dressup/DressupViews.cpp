#include "game/dressup/DressupViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/dressup/DressUpListView.h"
#include "game/dressup/DressUpToolView.h"
#include "game/dressup/DressUpView.h"
#include "game/dressup/PrintScreenView.h"
#include "game/dressup/SaveFaceView.h"
#include "game/dressup/SceneListView.h"
#include "game/dressup/SceneToolView.h"
#include "game/dressup/SceneView.h"
#include "game/dressup/ShowView.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/frame/NuboSceneTable.h"

namespace nubo {

void registerDressupViews() {
    // The dress-up, decoration, show and trophy views register here as they land.
    NuboSceneTable& table = NuboSceneTable::getInstance();
    ContentCatalog& catalog = ContentCatalog::getInstance();
    catalog.add(SaveFaceView::contentNeeds());

    table.setView(CS_DRESSUP, [] { return DressUpView::create(); });
    catalog.add(DressUpView::contentNeeds());
    catalog.add(DressUpListView::contentNeeds());
    catalog.add(DressUpToolView::contentNeeds());
    table.setView(CS_SCENE, [] { return SceneView::create(); });
    catalog.add(SceneView::contentNeeds());
    catalog.add(SceneListView::contentNeeds());
    catalog.add(SceneToolView::contentNeeds());
    table.setView(CS_SHOW, [] { return ShowView::create(); });
    catalog.add(ShowView::contentNeeds());
    NuboFrameHooks::getInstance().setScreenshotView([] { return PrintScreenView::create(); });
    catalog.add(PrintScreenView::contentNeeds());
}

}  // namespace nubo
