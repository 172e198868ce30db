#include "game/steps/StepsViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/frame/NuboSceneTable.h"
#include "game/steps/HomeView.h"
#include "game/steps/MapView.h"

namespace nubo {

void registerStepsViews() {
    NuboSceneTable& table = NuboSceneTable::getInstance();
    ContentCatalog& catalog = ContentCatalog::getInstance();
    table.setView(CS_HOME, [] { return HomeView::create(); });
    catalog.add(HomeView::contentNeeds());
    table.setView(CS_MAP, [] { return MapView::create(); });
    catalog.add(MapView::contentNeeds());
}

}  // namespace nubo
