#pragma once

#include "engine/math/Vec2.h"
#include "game/toolkit/NuboListIconView.h"

namespace nubo {

class DressListView;

// An icon of a dress-up list. Applying it writes its category's choice and asks the scene's
// compositor to show it: an item flies from where it was tapped or dropped, the clear icon
// (number 0) writes the category's clear value and redraws at once, without a sparkle.
class DressListIconView : public NuboListIconView {
public:
    void onClick() override;

    // Where the flight starts, in world space: the dragged copy while the list drags one, else
    // this icon.
    Vec2 getStartPoint();

private:
    DressListView* getDressList() const;
};

}  // namespace nubo
