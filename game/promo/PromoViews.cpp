/*
 * Wires the promotion views into the game at start-up: three factories go to the frame hooks, and
 * the content needs of the pop-ups, side buttons and policy views go to the content catalog.
 */
#include "game/promo/PromoViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/AppView.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/promo/KeFuBtnView.h"
#include "game/promo/KeFuView.h"
#include "game/promo/MoreGamesBtnView.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/PingFenView.h"
#include "game/promo/RateUsView.h"
#include "game/promo/TuiChuView.h"
#include "game/promo/YinSiView.h"
#include "game/promo/YinSiZhengCeHengPingView.h"
#include "game/promo/YinSiZhengCeKuangView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"

namespace nubo {

// Nothing is built here: each lambda creates its view when the hook is called. The explicit Node*
// return type turns the concrete view pointer into the base pointer.
void registerPromoViews() {
    NuboFrameHooks& hooks = NuboFrameHooks::getInstance();
    hooks.setConsentView([]() -> Node* { return YinSiView::create(); });
    hooks.setExitDialog([]() -> Node* { return TuiChuView::create(); });
    hooks.setMoreGamesButton([]() -> Node* { return MoreGamesBtnView::create(); });

    // The policy box and the front door's side buttons are opened by the views that hold them.
    ContentCatalog& catalog = ContentCatalog::getInstance();
    // The elements of a braced list are const, so each one is copied into needs, and that copy can
    // then be moved into the catalog. Looping by const reference would leave nothing to move from.
    for (ContentNeeds needs :
         {YinSiView::contentNeeds(), YinSiZhengCeKuangView::contentNeeds(),
          YinSiZhengCeShuPingView::contentNeeds(), YinSiZhengCeHengPingView::contentNeeds(),
          PingFenView::contentNeeds(), RateUsView::contentNeeds(), KeFuBtnView::contentNeeds(),
          KeFuView::contentNeeds(), AppView::contentNeeds(), TuiChuView::contentNeeds(),
          CaiNiXiHuanView::contentNeeds(), AddMoreView::contentNeeds(),
          MoreGamesView::contentNeeds(), MoreGamesBtnView::contentNeeds()}) {
        catalog.add(std::move(needs));
    }
}

}  // namespace nubo
