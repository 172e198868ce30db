/*
 * Keeps up to three sprites as children and shows the one that fits enabled_ and selected_. The
 * methods that change these flags call updateLook, which sets the visibility of the sprites.
 */
#include "engine/widgets/MenuItemImage.h"

namespace nubo {

bool MenuItemImage::init(const std::string& normalFile, const std::string& pressedFile,
                         const std::string& disabledFile, Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    normal_ = addLook(normalFile);
    pressed_ = addLook(pressedFile);
    disabled_ = addLook(disabledFile);
    setContentSize(normal_ ? normal_->getContentSize() : Size{});
    callback_ = std::move(callback);
    updateLook();
    return true;
}

RefPtr<Sprite> MenuItemImage::addLook(const std::string& file) {
    if (file.empty()) {
        return nullptr;
    }
    Sprite* sprite = Sprite::create(file);
    sprite->setAnchorPoint({0, 0});
    addChild(sprite);
    return sprite;
}

void MenuItemImage::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Enabling the item again must not bring back an old press.
    if (!enabled) {
        selected_ = false;
    }
    updateLook();
}

void MenuItemImage::selected() {
    if (enabled_) {
        selected_ = true;
        updateLook();
    }
}

void MenuItemImage::unselected() {
    selected_ = false;
    updateLook();
}

void MenuItemImage::activate() {
    if (enabled_ && callback_) {
        // Keeps the item alive if the call-back removes it from its menu.
        RefPtr<MenuItemImage> self(this);
        callback_(this);
    }
}

void MenuItemImage::updateLook() {
    Sprite* shown = normal_.get();
    // Disabled goes before pressed; a look without a sprite falls back to the normal one.
    if (!enabled_ && disabled_) {
        shown = disabled_.get();
    } else if (selected_ && pressed_) {
        shown = pressed_.get();
    }
    for (Sprite* look : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (look) {
            look->setVisible(look == shown);
        }
    }
}

}  // namespace nubo
