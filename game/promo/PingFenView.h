#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/SUIView.h"

namespace nubo {

// The rating prompt. Accepting calls the host's rating page and is remembered for good; every
// button closes the prompt. The button is chosen when the finger goes down.
class PingFenView : public SUIView {
public:
    static constexpr const char* kLayoutFile = "pingfen_res/PingFen_node.csb";
    static constexpr const char* kBgName = "bg";
    static constexpr const char* kAcceptName = "queren";
    static constexpr const char* kCancelName = "quxiao";
    static constexpr const char* kCloseName = "close";

    static PingFenView* create() { return nubo::create<PingFenView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
};

}  // namespace nubo
