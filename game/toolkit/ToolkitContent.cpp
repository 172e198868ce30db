/*
 * Collects the content needs that three toolkit classes declare and adds each set to the shared
 * catalog.
 */
#include "game/toolkit/ToolkitContent.h"

#include "engine/content/ContentCatalog.h"
#include "game/toolkit/MoveToolView.h"
#include "game/toolkit/NuboDropView.h"
#include "game/toolkit/NuboHeadManager.h"

namespace nubo {

void registerToolkitContent() {
    ContentCatalog& catalog = ContentCatalog::getInstance();
    for (ContentNeeds needs : {MoveToolView::contentNeeds(), NuboDropView::contentNeeds(),
                               NuboHeadManager::contentNeeds()}) {
        // The loop variable is a copy, so it can be moved from.
        catalog.add(std::move(needs));
    }
}

}  // namespace nubo
