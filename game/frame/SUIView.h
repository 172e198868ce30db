#pragma once

#include "game/frame/NuboBaseView.h"

namespace nubo {

// A pop-up that sees every touch before anything else in the game but the cross-promotion
// pop-ups: its listener has fixed priority -4.
class SUIView : public NuboBaseView {
public:
    static constexpr int kTouchPriority = -4;

    void onEnter() override;
    void onExit() override;
};

}  // namespace nubo
