#include "game/promo/PromoViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/AppView.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/TuiChuView.h"

namespace nubo {

void registerPromoViews() {
    NuboFrameHooks& hooks = NuboFrameHooks::getInstance();
    hooks.setExitDialog([]() -> Node* { return TuiChuView::create(); });
    hooks.setMoreGamesButton([]() -> Node* { return MoreGamesBtnView::create(); });

    ContentCatalog& catalog = ContentCatalog::getInstance();
    for (ContentNeeds needs : {AppView::contentNeeds(), TuiChuView::contentNeeds(),
                               CaiNiXiHuanView::contentNeeds(), AddMoreView::contentNeeds(),
                               MoreGamesView::contentNeeds(), MoreGamesBtnView::contentNeeds()}) {
        catalog.add(std::move(needs));
    }
}

}  // namespace nubo
