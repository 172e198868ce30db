#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The consent dialog of the first start. Its panel pops in; until that is over every touch is
// taken and ignored, so a tap meant for something else cannot agree by accident. Agreeing stores
// the answer, asks for the splash advertisement and goes on to the logo; refusing asks the host to
// leave and stores nothing; the link opens the policy box over the dialog.
class YinSiView : public NuboBaseView {
public:
    static constexpr const char* kLayoutFile = "yinsizhengce_res/yinsi_view_shu.csb";
    static constexpr const char* kOpenSound = "yinsizhengce_res/tanchukuang.mp3";
    static constexpr const char* kAgreeSound = "yinsizhengce_res/tanjinkuang.mp3";
    static constexpr const char* kPanelName = "di";
    static constexpr const char* kAgreeName = "agree";
    static constexpr const char* kDisagreeName = "disagree";
    static constexpr const char* kLinkName = "yinsi_lianjie";
    static constexpr float kEntranceDuration = 0.5f;
    static constexpr float kLeaveDelay = 0.2f;

    static YinSiView* create() { return nubo::create<YinSiView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;

    bool getIsReady() const { return ready_; }

private:
    void onAgree(Node* panel);

    bool ready_ = false;
};

}  // namespace nubo
