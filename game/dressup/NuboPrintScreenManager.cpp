#include "game/dressup/NuboPrintScreenManager.h"

#include <filesystem>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/NuboBgLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboUiLayer.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {

NuboPrintScreenManager& NuboPrintScreenManager::getInstance() {
    static NuboPrintScreenManager* manager = new NuboPrintScreenManager();
    return *manager;
}

RenderTexture* NuboPrintScreenManager::printScreen() {
    isSaved_ = false;
    if (!printTexture_) {
        Size window = Director::getInstance().getWinSize();
        printTexture_ =
            RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
        if (!printTexture_) {
            return nullptr;
        }
    }
    RenderTexture* shot = printTexture_.get();
    // The texture is reused, so an earlier shot must not show through where this one is empty.
    shot->clear({0, 0, 0, 0});
    shot->begin();
    shot->visit(NuboBgLayer::getInstance());
    // The pop-up hides the banner, so the photo shows the scene where it rests without it.
    NuboMainLayer* main = NuboMainLayer::getInstance();
    shot->visit(main, AffineTransform{.tx = -main->getPositionX(), .ty = -main->getPositionY()});
    shot->visit(NuboUiLayer::getInstance());
    shot->end();
    return shot;
}

bool NuboPrintScreenManager::writeShot() const {
    if (!printTexture_) {
        Log::print(kLogNoShot);
        return false;
    }
    HostCallResult path = HostCalls::getInstance().call(NuboSDKManager::kBridgeClass, kPathMethod,
                                                        NuboSDKManager::kStringResultSignature);
    // A host without the method has logged itself and wants no picture.
    if (!path.found) {
        return false;
    }
    if (path.value.empty()) {
        Log::print(kLogNoPath);
        return false;
    }
    if (!std::filesystem::path(path.value).is_absolute()) {
        Log::print(kLogRelativePath, path.value.c_str());
        return false;
    }
    if (!printTexture_->saveToFile(path.value)) {
        Log::print(kLogWriteFailed, path.value.c_str());
        return false;
    }
    Log::print(kLogWritten, path.value.c_str());
    return true;
}

void NuboPrintScreenManager::beginSavePrintScreen(int saveType) {
    if (!isSaved_ && !writeShot()) {
        return;
    }
    isSaved_ = true;
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    // Each request keeps its own type, so two quick requests ask for two different things.
    scene->runAction(Sequence::create(DelayTime::create(kHostDelay), CallFunc::create([saveType] {
                                          getInstance().savePrintScreening(saveType);
                                      })));
}

void NuboPrintScreenManager::savePrintScreening(int saveType) {
    const char* method = saveType == kSaveToPhotos  ? kSaveMethod
                         : saveType == kSendByEmail ? kEmailMethod
                                                    : nullptr;
    if (method) {
        HostCalls::getInstance().call(NuboSDKManager::kBridgeClass, method,
                                      NuboSDKManager::kVoidSignature);
    }
}

}  // namespace nubo
