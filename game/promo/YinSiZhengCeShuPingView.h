#pragma once

#include "game/promo/YinSiZhengCeEntryView.h"

namespace nubo {

// The portrait entry to the privacy-policy box.
class YinSiZhengCeShuPingView : public YinSiZhengCeEntryView {
public:
    static constexpr const char* kLayoutFile = "yinsizhengce/yinsizhengce_shuping.csb";

    static YinSiZhengCeShuPingView* create() { return nubo::create<YinSiZhengCeShuPingView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds() {
        return entryNeeds("YinSiZhengCeShuPingView", kLayoutFile);
    }

    YinSiZhengCeShuPingView()
        : YinSiZhengCeEntryView(kLayoutFile, ALIGN_CENTER_BOTTOM, SCALE_FULL_X) {}
};

}  // namespace nubo
