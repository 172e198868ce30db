#include "game/dressup/DressupViews.h"

namespace nubo {

void registerDressupViews() {
    // The dress-up, decoration, show and trophy views register here as they land.
}

}  // namespace nubo
