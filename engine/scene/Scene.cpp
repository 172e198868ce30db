/*
 * Sizes the scene at init from the Director's window size.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace nubo {

bool Scene::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace nubo
