#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The first scene: the logo, then the home screen half a second later.
class LogoView : public NuboBaseView {
public:
    static constexpr const char* kLogoFile = "logo.png";
    static constexpr float kShowDuration = 0.5f;

    static LogoView* create() { return nubo::create<LogoView>(); }
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();
    void onRun() override;
};

}  // namespace nubo
