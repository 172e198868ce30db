#pragma once

#include "game/promo/YinSiZhengCeEntryView.h"

namespace nubo {

// The landscape entry to the privacy-policy box.
class YinSiZhengCeHengPingView : public YinSiZhengCeEntryView {
public:
    static constexpr const char* kLayoutFile = "yinsizhengce/yinsizhengce_hengping.csb";

    static YinSiZhengCeHengPingView* create() { return nubo::create<YinSiZhengCeHengPingView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds() {
        return entryNeeds("YinSiZhengCeHengPingView", kLayoutFile);
    }

    YinSiZhengCeHengPingView()
        : YinSiZhengCeEntryView(kLayoutFile, ALIGN_RIGHT_BOTTOM, SCALE_SMALL) {}
};

}  // namespace nubo
