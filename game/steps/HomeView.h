#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The title screen: the title drops in and wiggles now and then, two characters blink out of
// step, the start button pops in and then pulses, and the small side buttons of the promotion
// and policy views sit round the edges. Start can be pressed once; the map follows 0.2 s later.
class HomeView : public NuboBaseView {
public:
    static constexpr const char* kBgFile = "kaichang_bj.csb";
    static constexpr const char* kUIFile = "kaichang.csb";
    static constexpr const char* kNoticeFile = "zhuyi.png";
    static constexpr const char* kStartParticle = "xiaoxing.plist";
    static constexpr const char* kClickSound = "click_btn.mp3";
    static constexpr const char* kTitleName = "title";
    static constexpr const char* kStartName = "start";
    static constexpr const char* kCommonName = "common";
    static constexpr const char* kCharactersName = "ren";
    static constexpr const char* kLeftEyelidName = "yanpi1";
    static constexpr const char* kRightEyelidName = "yanpi2";
    static constexpr const char* kNoticeName = "zhuyi";

    static constexpr float kLeftBlinkDelay = 2.0f;
    static constexpr float kRightBlinkDelay = 1.8f;
    static constexpr float kBlinkDuration = 0.1f;
    static constexpr float kTitleDrop = 300;
    static constexpr float kTitleScale = 0.48f;
    static constexpr float kTitleDropDuration = 0.5f;
    static constexpr float kTitleSquashDuration = 0.1f;
    // The landing's two frames, as factors of the title's scale across and up.
    static constexpr float kTitleSquashX = 1.1f;
    static constexpr float kTitleSquashY = 0.8f;
    static constexpr float kTitleStretchX = 0.9f;
    static constexpr float kTitleStretchY = 1.1f;
    static constexpr float kTitleWiggleDelay = 5;
    static constexpr float kTitleWiggleAngle = 20;
    static constexpr float kStartPopDelay = 0.8f;
    static constexpr float kStartPopDuration = 0.5f;
    static constexpr float kStartPulseScale = 1.1f;
    static constexpr float kStartPulseDuration = 0.5f;
    static constexpr float kStartToMapDelay = 0.2f;
    static constexpr float kSideButtonY = 25;
    static constexpr float kNoticeScale = 0.32f;
    static constexpr float kNoticeY = 5;

    static HomeView* create() { return nubo::create<HomeView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void onEye();
    void onAnimate();
    void onStart();

    bool getIsStart() const { return isStart_; }

private:
    void addSideButtons();
    void addNotice();
    Node* getUIChild(const char* name) const;

    bool isStart_ = false;
};

}  // namespace nubo
