/*
 * Centres the scaled logo in the window as the view initialises and queues the timed switch to the
 * home scene, so nothing outside has to drive it.
 */
#include "game/frame/LogoView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {

void LogoView::onRun() {
    Size window = Director::getInstance().getWinSize();
    Sprite* logo = Sprite::create(kLogoFile);
    logo->setScale(NuboScreenManager::getInstance().getScreenBigScale680_1024());
    logo->setPosition(window.width / 2, window.height / 2);
    addChild(logo);
    // The callback captures nothing, so it does not depend on this view still being there.
    runAction(Sequence::create(DelayTime::create(kShowDuration), CallFunc::create([] {
                                   NuboScreenManager::getInstance().changeScene(CS_HOME, true);
                               })));
}

ContentNeeds LogoView::contentNeeds() {
    return {.owner = "LogoView", .pictures = {kLogoFile}};
}

}  // namespace nubo
