/*
 * Turns one finger's touch into a press and a click on a child item. tracking_ says that a touch
 * is being followed, selectedItem_ which item is pressed at the moment; the second may be null
 * while the first is true, when the finger has slid off. Ending, cancelling, disabling and leaving
 * the stage go through onTouchCancelled, which clears both.
 */
#include "engine/widgets/Menu.h"

#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"

namespace nubo {

bool Menu::init() {
    return init({});
}

bool Menu::init(const std::vector<MenuItemImage*>& items) {
    for (MenuItemImage* item : items) {
        addChild(item);
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        // The rest of a touch in progress is then ignored, since tracking_ is false.
        onTouchCancelled();
    }
}

void Menu::onEnter() {
    Node::onEnter();
    // cleanup() drops the registration, so a menu that comes back registers again.
    if (!listener_->isRegistered()) {
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
    }
}

void Menu::onExit() {
    onTouchCancelled();
    Node::onExit();
}

MenuItemImage* Menu::itemAt(Vec2 worldPoint) const {
    const std::vector<Node*>& children = getChildren();
    // Goes from the last child to the first, so where items overlap the later one wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isEnabled() || !NodePath::isShown(item)) {
            continue;
        }
        Vec2 local = item->convertToNodeSpace(worldPoint);
        if (Rect({0, 0}, item->getContentSize()).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first is followed.
    if (!enabled_ || tracking_) {
        return false;
    }
    MenuItemImage* item = itemAt(touch->getLocation());
    if (!item) {
        return false;
    }
    tracking_ = true;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) {
        return;
    }
    MenuItemImage* item = itemAt(touch->getLocation());
    MenuItemImage* previous = selectedItem_.get();
    if (item == previous) {
        return;
    }
    if (previous) {
        previous->unselected();
    }
    selectedItem_ = item;
    if (item) {
        item->selected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) {
        return;
    }
    // Keeps the item alive past the release below. The press is dropped before the click, so the
    // call-back finds the menu ready for a new touch.
    RefPtr<MenuItemImage> item = selectedItem_.get();
    onTouchCancelled();
    // Tested afresh: an item disabled or hidden since the last move is not clicked.
    if (item && itemAt(touch->getLocation()) == item.get()) {
        item->activate();
    }
}

void Menu::onTouchCancelled() {
    tracking_ = false;
    if (MenuItemImage* item = selectedItem_.get()) {
        item->unselected();
    }
    selectedItem_.reset();
}

}  // namespace nubo
