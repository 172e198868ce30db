/*
 * Sizes a layer to the window as it stands at init.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace nubo {

bool Layer::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace nubo
