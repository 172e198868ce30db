#pragma once

#include "game/frame/NuboBaseView.h"

namespace nubo {

// A pop-up whose listener has fixed priority -3: after the SUIView pop-ups, before the effect
// layer and every node-bound listener.
class NuboUIView : public NuboBaseView {
public:
    static constexpr int kTouchPriority = -3;

    void onEnter() override;
    void onExit() override;
};

}  // namespace nubo
