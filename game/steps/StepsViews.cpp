#include "game/steps/StepsViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/frame/NuboSceneTable.h"
#include "game/steps/BasketToolView.h"
#include "game/steps/BasketView.h"

namespace nubo {

void registerStepsViews() {
    // The home, map, spa and basket weaving views register here as they land.
    NuboSceneTable& scenes = NuboSceneTable::getInstance();
    ContentCatalog& catalog = ContentCatalog::getInstance();
    scenes.setView(CS_BASKET, [] { return BasketView::create(); });
    catalog.add(BasketView::contentNeeds());
    catalog.add(BasketToolView::contentNeeds());
}

}  // namespace nubo
