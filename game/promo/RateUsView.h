#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The rate-us button of the home screen: every tap calls the host's rating page; nothing is
// stored and the button stays.
class RateUsView : public NuboBaseView {
public:
    static constexpr const char* kLayoutFile = "rateus/rateus_shu.csb";
    static constexpr const char* kButtonName = "common";
    static constexpr const char* kButtonPicture = "rateus/pingjia_zhongwen.png";

    static RateUsView* create() { return nubo::create<RateUsView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
};

}  // namespace nubo
