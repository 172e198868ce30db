#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/toolkit/ToolView.h"

namespace nubo {

class BasketView;

// The weaving step's shelf: the wood strip, dragged onto the basket while parts are left, and
// the cloth, dragged onto it once every part is woven.
class BasketToolView : public ToolView {
public:
    static constexpr const char* kLayoutFile = "2_ui.csb";
    static constexpr const char* kPageName = "tool1";
    static constexpr const char* kMuTouName = "mutou";
    static constexpr const char* kBuName = "bu";

    static BasketToolView* create() { return nubo::create<BasketToolView>(); }
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;

    // The wood strip on the shelf, or nullptr.
    Node* getWoodStrip() const;

private:
    BasketView* getBasketView() const;
    void onWoodMoved(BasketView* scene, Sprite* copy, Vec2 location);
    void onClothMoved(BasketView* scene, Sprite* copy, Vec2 location);
};

}  // namespace nubo
