#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The customer-service button of the home screen; each tap opens a new contact panel.
class KeFuBtnView : public NuboBaseView {
public:
    static constexpr const char* kLayoutFile = "kefu/kefu_shu_btn.csb";
    static constexpr const char* kButtonName = "kefu";
    static constexpr float kButtonScale = 0.7f;

    static KeFuBtnView* create() { return nubo::create<KeFuBtnView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
};

}  // namespace nubo
