#include "game/frame/NuboButtonLayer.h"

#include "game/frame/LayerSingleton.h"

namespace nubo {

NuboButtonLayer* NuboButtonLayer::getInstance() {
    return layerSingleton<NuboButtonLayer>();
}

// FIXME: the fold-out menu, its buttons and the next button come with the button bar.
void NuboButtonLayer::changeScene() {}

void NuboButtonLayer::onNextVisible(bool) {}

}  // namespace nubo
