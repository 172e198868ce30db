#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/widgets/MenuItemImage.h"

namespace nubo {

// A group of image buttons: its MenuItemImage children, placed by the caller in the menu's
// space. The menu listens at scene-graph priority and swallows the touches it claims. A touch
// that starts on an enabled, shown item presses it; the item under the finger stays pressed as
// it moves; lifting the finger on the pressed item clicks it.
class Menu : public Node {
public:
    static Menu* create(const std::vector<MenuItemImage*>& items = {}) {
        return nubo::create<Menu>(items);
    }

    bool init() override;
    bool init(const std::vector<MenuItemImage*>& items);

    // A disabled menu claims no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    // A menu that leaves the stage mid-touch may never hear how the touch ends, so the press is
    // dropped here; otherwise the menu would refuse every later touch.
    void onExit() override;

private:
    // The front-most enabled, shown item under a world point.
    MenuItemImage* itemAt(Vec2 worldPoint) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();

    RefPtr<EventListenerTouchOneByOne> listener_;
    WeakPtr<MenuItemImage> selectedItem_;
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace nubo
