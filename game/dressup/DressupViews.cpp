#include "game/dressup/DressupViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/dressup/TrophyManager.h"
#include "game/dressup/TrophyOpenView.h"
#include "game/dressup/TrophyView.h"
#include "game/frame/NuboSceneTable.h"
#include "game/host/LockView.h"
#include "game/host/NuboLockManager.h"

namespace nubo {

void registerDressupViews() {
    NuboSceneTable& table = NuboSceneTable::getInstance();
    table.setView(CS_TROPHY, []() -> Node* { return TrophyView::create(); });
    TrophyManager::getInstance().setShowOpenView(&TrophyOpenView::show);

    ContentCatalog& catalog = ContentCatalog::getInstance();
    for (ContentNeeds needs : {TrophyView::contentNeeds(), TrophyOpenView::contentNeeds(),
                               LockView::contentNeeds(), NuboLockManager::contentNeeds()}) {
        catalog.add(std::move(needs));
    }
}

}  // namespace nubo
