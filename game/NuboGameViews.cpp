#include "game/NuboGameViews.h"

#include "game/dressup/DressupViews.h"
#include "game/promo/PromoViews.h"
#include "game/steps/StepsViews.h"

namespace nubo {

void registerGameViews() {
    registerStepsViews();
    registerPromoViews();
    registerDressupViews();
}

}  // namespace nubo
