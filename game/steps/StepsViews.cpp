/*
 * Connects the step views to the two shared registries. The scene table gets a way to create each
 * view that is a scene of its own, together with its needs function; the catalog gets the needs
 * themselves, already evaluated.
 */
#include "game/steps/StepsViews.h"

#include "engine/content/ContentCatalog.h"
#include "game/frame/NuboSceneTable.h"
#include "game/steps/BasketToolView.h"
#include "game/steps/BasketView.h"
#include "game/steps/HomeView.h"
#include "game/steps/MapView.h"
#include "game/steps/MaskShuiPenView.h"
#include "game/steps/MaskToolView.h"
#include "game/steps/MaskView.h"
#include "game/steps/MaskXieZiView.h"
#include "game/steps/StepEndView.h"

namespace nubo {

void registerStepsViews() {
    NuboSceneTable& scenes = NuboSceneTable::getInstance();
    ContentCatalog& catalog = ContentCatalog::getInstance();
    // The table receives a function that makes the view, not a view, so nothing is built at this
    // point.
    scenes.setView(
        CS_HOME, [] { return HomeView::create(); }, &HomeView::contentNeeds);
    scenes.setView(
        CS_MAP, [] { return MapView::create(); }, &MapView::contentNeeds);
    scenes.setView(
        CS_MASK, [] { return MaskView::create(); }, &MaskView::contentNeeds);
    scenes.setView(
        CS_BASKET, [] { return BasketView::create(); }, &BasketView::contentNeeds);
    // Nine views are listed but only four have a scene entry above; the other five reach the
    // catalog only through this list. Elements of a braced list are const, so the loop variable is
    // a copy, which can then be moved from.
    for (ContentNeeds needs :
         {HomeView::contentNeeds(), MapView::contentNeeds(), MaskView::contentNeeds(),
          MaskToolView::contentNeeds(), MaskShuiPenView::contentNeeds(),
          MaskXieZiView::contentNeeds(), StepEndView::contentNeeds(), BasketView::contentNeeds(),
          BasketToolView::contentNeeds()}) {
        catalog.add(std::move(needs));
    }
}

}  // namespace nubo
