/*
 * Builds an animation view, scales it by the layout rule for the design size, then places it in
 * the window. The order matters, because the top and bottom alignments use the resulting scale.
 */
#include "game/toolkit/NuboDragonBonesManager.h"

#include "engine/scene/Director.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {

DragonBonesView* NuboDragonBonesManager::getActionNodeFromDragonBones(const std::string& skeFile,
                                                                      const std::string& texFile,
                                                                      ALIGNTYPE align,
                                                                      SCALETYPE scale,
                                                                      int playTimes) {
    DragonBonesView* view = DragonBonesView::create();
    view->addDragonBonesAnimate(skeFile, texFile, playTimes);

    NuboReaderManager::applyScale(view, scale, NuboScreenManager::kDesignWidth,
                                  NuboScreenManager::kDesignHeight);

    Size window = Director::getInstance().getWinSize();
    // Read after applyScale, as the scaled half height is what separates the origin from an edge.
    float sy = view->getScaleY();
    view->setPosition(0, 0);
    switch (align) {
        case ALIGN_CENTER:
            view->setPosition(window.width / 2, window.height / 2);
            break;
        case ALIGN_CENTER_TOP:
            // Puts the top of the design area on the top of the window: with a height of 1000 and
            // a scale of 0.5, y is 1000 - 256 = 744.
            view->setPosition(window.width / 2, window.height - kDesignHalfHeight * sy);
            break;
        case ALIGN_CENTER_BOTTOM:
            view->setPosition(window.width / 2, kDesignHalfHeight * sy);
            break;
        // Other alignments keep the (0, 0) set above.
        default:
            break;
    }
    return view;
}

}  // namespace nubo
