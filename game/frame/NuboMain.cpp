/*
 * Starts the game in a fixed order: file lookup, saved progress, the scene, its layers from
 * background to effects, then the banner sprites. The sprites start hidden and carry names defined
 * by NuboSDKManager, by which they can be found in the scene.
 */
#include "game/frame/NuboMain.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboBgLayer.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboUiLayer.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {

void NuboMain::addSearchPaths() {
    FileUtils& files = FileUtils::getInstance();
    for (const char* path : kSearchPaths) {
        files.addSearchPath(path);
    }
}

void NuboMain::onRun() {
    addSearchPaths();
    // Comes before any layer joins the scene, so that layers entering it find the saved values and
    // not the defaults.
    NuboLocalManager::getInstance().onReadLocal();
    Scene* scene = Scene::create();
    // addBannerSprites asks the director for the running scene, so the scene has to be handed over
    // before that call.
    Director::getInstance().runWithScene(scene);
    scene->addChild(NuboBgLayer::getInstance());
    scene->addChild(NuboMainLayer::getInstance());
    scene->addChild(NuboButtonLayer::getInstance());
    scene->addChild(NuboUiLayer::getInstance());
    scene->addChild(NuboEffectLayer::getInstance());
    addBannerSprites();
}

void NuboMain::addBannerSprites() {
    Scene* scene = Director::getInstance().getRunningScene();
    float width = Director::getInstance().getWinSize().width;
    float bannerHeight = static_cast<float>(NuboSDKManager::getBannerHeight());

    Sprite* strip = Sprite::create(kBannerBgFile);
    strip->setName(NuboSDKManager::kBannerBgName);
    strip->setAnchorPoint({0.5f, 0});
    strip->setPosition(width * 0.5f, 0);
    // The factor is a tenth of the wanted size, so a picture of ten by ten units fills the strip:
    // a width of 640 gives a factor of 64.
    strip->setScale(width * 0.1f, bannerHeight * 0.1f);
    strip->setVisible(false);
    scene->addChild(strip);

    Sprite* label = Sprite::create(kAdsLabelFile);
    label->setName(NuboSDKManager::kAdsLabelName);
    // Anchored at its upper edge, the label hangs down from the top of the banner area.
    label->setAnchorPoint({0.5f, 1});
    label->setPosition(width * 0.5f, bannerHeight);
    label->setVisible(false);
    scene->addChild(label);
}

ContentNeeds NuboMain::contentNeeds() {
    return {.owner = "NuboMain", .pictures = {kBannerBgFile, kAdsLabelFile}};
}

}  // namespace nubo
