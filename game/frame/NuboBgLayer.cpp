/*
 * Listens for released keys while the layer is on stage and answers the back key by putting an
 * exit dialog on the running scene. The dialog comes from NuboFrameHooks, and if that supplies
 * none the key does nothing.
 */
#include "game/frame/NuboBgLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/frame/LayerSingleton.h"
#include "game/frame/NuboFrameHooks.h"

namespace nubo {

NuboBgLayer* NuboBgLayer::getInstance() {
    return layerSingleton<NuboBgLayer>();
}

void NuboBgLayer::onEnter() {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    keyListener_ = listener;
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                        this);
    Layer::onEnter();
}

void NuboBgLayer::onExit() {
    if (keyListener_) {
        Director::getInstance().getEventDispatcher().removeEventListener(keyListener_.get());
        keyListener_ = nullptr;
    }
    Layer::onExit();
}

void NuboBgLayer::onKeyReleased(KeyCode keyCode, Event*) {
    if (keyCode != KeyCode::Back) {
        return;
    }
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene || scene->getChildByName(kExitDialogName)) {
        return;
    }
    // Straight on the scene, above every layer and the banner.
    if (Node* dialog = NuboFrameHooks::getInstance().createExitDialog()) {
        // The lookup above goes by this name, so without it every further press would stack
        // another dialog on the scene.
        dialog->setName(kExitDialogName);
        scene->addChild(dialog);
    }
}

}  // namespace nubo
