/*
 * Runs the register functions of five subsystems in turn; a subsystem without a call here gets no
 * views from it.
 */
#include "game/NuboGameViews.h"

#include "game/dressup/DressupViews.h"
#include "game/frame/NuboFrameContent.h"
#include "game/promo/PromoViews.h"
#include "game/steps/StepsViews.h"
#include "game/toolkit/ToolkitContent.h"

namespace nubo {

void registerGameViews() {
    registerFrameContent();
    registerToolkitContent();
    registerStepsViews();
    registerPromoViews();
    registerDressupViews();
}

}  // namespace nubo
