/*
 * Collects the content declarations of the frame's classes and hands them one by one to the shared
 * catalog; a frame class that starts loading content of its own has to be added to the list here.
 */
#include "game/frame/NuboFrameContent.h"

#include "engine/content/ContentCatalog.h"
#include "game/frame/LoadingView.h"
#include "game/frame/LogoView.h"
#include "game/frame/NuboBaseView.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

void registerFrameContent() {
    ContentCatalog& catalog = ContentCatalog::getInstance();
    // Elements of a braced list are const, so the loop takes each by value to have a copy it can
    // move from.
    for (ContentNeeds needs :
         {NuboMain::contentNeeds(), LogoView::contentNeeds(), LoadingView::contentNeeds(),
          NuboBaseView::contentNeeds(), NuboButtonLayer::contentNeeds(),
          NuboEffectLayer::contentNeeds(), NuboEffectManager::contentNeeds(),
          NuboSoundManager::contentNeeds()}) {
        catalog.add(std::move(needs));
    }
}

}  // namespace nubo
