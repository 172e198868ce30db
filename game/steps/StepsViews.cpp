#include "game/steps/StepsViews.h"

namespace nubo {

void registerStepsViews() {
    // The home, map, spa and basket weaving views register here as they land.
}

}  // namespace nubo
