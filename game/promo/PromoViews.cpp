#include "game/promo/PromoViews.h"

namespace nubo {

void registerPromoViews() {
    // The consent view, the exit dialog and the more-games button register here as they land.
}

}  // namespace nubo
