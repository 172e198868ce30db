#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace nubo {

// An image button for a Menu: one picture for each of its normal, pressed and disabled looks.
// A look without a file of its own shows the normal picture. The item's size is the normal
// picture's, its anchor the middle.
class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItemImage* create(const std::string& normalFile, const std::string& pressedFile,
                                 Callback callback) {
        return nubo::create<MenuItemImage>(normalFile, pressedFile, std::string(),
                                           std::move(callback));
    }
    static MenuItemImage* create(const std::string& normalFile, const std::string& pressedFile,
                                 const std::string& disabledFile, Callback callback) {
        return nubo::create<MenuItemImage>(normalFile, pressedFile, disabledFile,
                                           std::move(callback));
    }

    using Node::init;
    bool init(const std::string& normalFile, const std::string& pressedFile,
              const std::string& disabledFile, Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // A disabled item shows its disabled look and ignores touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // The pressed look, while a finger rests on the item.
    void selected();
    void unselected();
    // Calls the click call-back with the item as the sender.
    void activate();

    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getPressedImage() const { return pressed_.get(); }
    Sprite* getDisabledImage() const { return disabled_.get(); }

private:
    RefPtr<Sprite> addLook(const std::string& file);
    void updateLook();

    RefPtr<Sprite> normal_;
    RefPtr<Sprite> pressed_;
    RefPtr<Sprite> disabled_;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace nubo
