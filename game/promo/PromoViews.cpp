#include "game/promo/PromoViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/promo/KeFuBtnView.h"
#include "game/promo/KeFuView.h"
#include "game/promo/PingFenView.h"
#include "game/promo/RateUsView.h"
#include "game/promo/YinSiView.h"
#include "game/promo/YinSiZhengCeHengPingView.h"
#include "game/promo/YinSiZhengCeKuangView.h"
#include "game/promo/YinSiZhengCeShuPingView.h"

namespace nubo {

void registerPromoViews() {
    ContentCatalog& catalog = ContentCatalog::getInstance();
    NuboFrameHooks::getInstance().setConsentView([] { return YinSiView::create(); });
    catalog.add(YinSiView::contentNeeds());
    // The policy box and the front door's side buttons are opened by the views that hold them.
    for (ContentNeeds needs :
         {YinSiZhengCeKuangView::contentNeeds(), YinSiZhengCeShuPingView::contentNeeds(),
          YinSiZhengCeHengPingView::contentNeeds(), PingFenView::contentNeeds(),
          RateUsView::contentNeeds(), KeFuBtnView::contentNeeds(), KeFuView::contentNeeds()}) {
        catalog.add(std::move(needs));
    }
}

}  // namespace nubo
