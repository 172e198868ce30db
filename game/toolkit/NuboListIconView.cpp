/*
 * Builds a list icon from a picture and an optional background, and greys it while selected.
 * addFile places the picture and then registers the icon with the lock manager, which is also told
 * of taps through askLockManager.
 */
#include "game/toolkit/NuboListIconView.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/host/NuboLockManager.h"

namespace nubo {
namespace {

constexpr const char* kLogNoPicture = "NuboListIconView: icon %d has no picture to tint";

}  // namespace

void NuboListIconView::addFile(const std::string& file) {
    setFileName(file);
    Sprite* picture = Sprite::create(file);
    // An authored child takes the picture and the view keeps its size; otherwise the picture
    // itself becomes the named child and sets the size.
    if (Node* authored = getChildByName(kIconName)) {
        authored->addChild(picture);
    } else {
        addChild(picture, 0, kIconName);
        setAnchorPoint({0.5f, 0.5f});
        Size size = picture->getContentSize();
        setContentSize({size.width * kIconMargin, size.height * kIconMargin});
    }
    Size size = getContentSize();
    // Centring uses the size as it is now, so a later size change does not move the picture.
    picture->setPosition(size.width / 2, size.height / 2);
    askLockManager(this, false);
}

void NuboListIconView::addBgFile(const std::string& file) {
    setAnchorPoint({0.5f, 0.5f});
    Sprite* bg = Sprite::create(file);
    addChild(bg, 0, kBgTag);
    Size size = bg->getContentSize();
    setContentSize(size);
    bg->setPosition(size.width / 2, size.height / 2);
}

void NuboListIconView::onClickEffect(bool selected) {
    Node* picture = getChildByName(kIconName);
    if (!picture) {
        Log::print(kLogNoPicture, getIconNum());
        return;
    }
    // White is the neutral tint and gives the picture its own colours back.
    picture->setColor(selected ? Color3B::gray() : Color3B::white());
}

void NuboListIconView::askLockManager(NuboListIconView* icon, bool tapped) {
    NuboLockManager& locks = NuboLockManager::getInstance();
    if (tapped) {
        locks.onClickIconLock(icon);
    } else {
        locks.addIconLock(icon);
    }
}

}  // namespace nubo
