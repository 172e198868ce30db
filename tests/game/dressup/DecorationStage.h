#pragma once

#include <string_view>

#include "engine/math/Vec2.h"
#include "game/dressup/BasketDressUpView.h"
#include "support/GameStage.h"

namespace nubo::test {

// The game's stage in basket decoration, entered through the scene switch on the built sample
// pack (optionally with a banner up), with taps and drags through the real touch dispatch.
class DecorationStage : public GameStage {
public:
    explicit DecorationStage(int bannerHeight = 0);
    // The step map and the trophies that confirming opened go back to a fresh launch.
    ~DecorationStage();

    BasketDressUpView* view() const;
    Node* basketSlot(const char* name) const;
    Node* sure() const;
    Node* shelfTool(const char* name) const;
    Node* petal(int tag) const;
    // The list icon with this name ("clear", "item3"), or nullptr.
    Node* listIcon(std::string_view name) const;
    static Vec2 worldOf(Node* node);
    float smallScale() const;

    // Taps a first-shelf tool and lets its list slide in and scroll.
    void openList(const char* tool);
    // Taps the icon and lets its copy land.
    void chooseItem(std::string_view name);
    // Taps the confirm button and lets the petal shelf slide in.
    void confirm();
    // Pulls the petal up off its shelf, without letting go.
    void pickUpPetal(int tag);
    // Leaves with the next button (shown once confirmed) behind the loading cover; the new
    // scene is built.
    void leave();
};

}  // namespace nubo::test
