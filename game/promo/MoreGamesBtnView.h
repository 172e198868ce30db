#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/promo/MoreGamesView.h"

namespace nubo {

// The button bar's more-games button: the same animated button at a smaller size, without the
// strip of recommended apps. The bar moves it with its fold animations.
class MoreGamesBtnView : public MoreGamesView {
public:
    static constexpr const char* kBarLayoutFile = "moregames/moregames_btn.csb";
    static constexpr float kBarScale = 0.45f;

    static MoreGamesBtnView* create() { return nubo::create<MoreGamesBtnView>(); }

    // What the view loads from the content pack.
    static ContentNeeds contentNeeds();

    void onRun() override;
    // The button has one picture for every language.
    void changeLanguage() {}
};

}  // namespace nubo
