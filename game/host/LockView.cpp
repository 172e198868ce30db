/*
 * Builds the badge as a named sprite around one named picture, so that either can be found and
 * removed by name.
 */
#include "game/host/LockView.h"

namespace nubo {

bool LockView::init() {
    if (!Sprite::init()) {
        return false;
    }
    setName(kViewName);
    addLockPng();
    return true;
}

void LockView::changeLockPng() {
    // Without this, each reuse would stack another picture.
    removeChildByName(kLockName);
    addLockPng();
}

void LockView::addLockPng() {
    Sprite* lock = Sprite::create(kLockFile);
    lock->setPosition(0, 0);
    addChild(lock, 0, kLockName);
}

ContentNeeds LockView::contentNeeds() {
    return {"LockView", {}, {kLockFile}, {}, {}, {}};
}

}  // namespace nubo
