#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/SUIView.h"

namespace nubo {

// The customer-service panel: its contact details are part of its art; "close" removes it at
// once, without an exit animation.
class KeFuView : public SUIView {
public:
    static constexpr const char* kLayoutFile = "kefu/kefu_shu.csb";
    static constexpr const char* kCloseName = "close";

    static KeFuView* create() { return nubo::create<KeFuView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
};

}  // namespace nubo
