#include "game/frame/NuboApp.h"

#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "engine/text/FontLibrary.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NuboSDKManager.h"
#include "game/promo/AppManager.h"

namespace nubo {

bool NuboApp::applicationDidFinishLaunching() {
    // The window belongs to the platform layer that runs us; no design resolution is set, so
    // every layout rule works on the window's own size.
    Director::getInstance().setAnimationInterval(1.0f / 60.0f);
    // Making the font map sets fontconfig loading its configuration and caches on a thread of
    // its own; started here, that overlaps the first scene instead of holding up the first
    // label by several milliseconds.
    FontLibrary::getInstance();
    NuboMain().onRun();
    AppManager* apps = AppManager::getInstance();
    apps->addXinAppHttp();
    apps->addHuoBaoAppHttp();
    apps->addTuiChuAppHttp();
    if (SettingsStore::getInstance().getBoolForKey(kConsentKey, false)) {
        NuboSDKManager::showSplash();
        NuboScreenManager::getInstance().changeScene(CS_LOGO, false);
        return true;
    }
    // No scene yet: the consent view switches to the logo once the player agrees.
    NuboMainLayer::getInstance()->addUINode(NuboFrameHooks::getInstance().createConsentView());
    return true;
}

void NuboApp::applicationDidEnterBackground() {
    Director::getInstance().stopAnimation();
}

void NuboApp::applicationWillEnterForeground() {
    Director::getInstance().startAnimation();
}

}  // namespace nubo
