/*
 * Attaches a view to the layer and records it as the current one, leaving earlier children in
 * place.
 */
#include "game/frame/NuboMainLayer.h"

#include "game/frame/LayerSingleton.h"

namespace nubo {

NuboMainLayer* NuboMainLayer::getInstance() {
    return layerSingleton<NuboMainLayer>();
}

void NuboMainLayer::addUINode(Node* node) {
    if (!node) {
        return;
    }
    addChild(node);
    uiNode_ = node;
}

}  // namespace nubo
