#pragma once

#include "game/frame/NuboBaseView.h"

namespace nubo {

// Holds the pop-ups. Full-screen pop-ups that the banner must not cover are added with
// addHideBannerUI, which hides the banner while they are open.
class NuboUiLayer : public NuboBaseView {
public:
    static NuboUiLayer* getInstance();

    bool init() override;
    void addHideBannerUI(Node* node);
    void removeHideBannerUI(Node* node);

private:
    bool bannerWasVisible_ = false;
};

}  // namespace nubo
