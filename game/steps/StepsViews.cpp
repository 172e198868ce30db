#include "game/steps/StepsViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/frame/NuboSceneTable.h"
#include "game/steps/BasketToolView.h"
#include "game/steps/BasketView.h"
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
    table.setView(CS_BASKET, [] { return BasketView::create(); });
    catalog.add(BasketView::contentNeeds());
    catalog.add(BasketToolView::contentNeeds());
}

}  // namespace nubo
