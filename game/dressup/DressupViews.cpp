#include "game/dressup/DressupViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/dressup/SaveFaceView.h"

namespace nubo {

void registerDressupViews() {
    // The dress-up, decoration, show and trophy views register here as they land.
    ContentCatalog& catalog = ContentCatalog::getInstance();
    catalog.add(SaveFaceView::contentNeeds());
}

}  // namespace nubo
