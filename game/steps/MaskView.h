#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "engine/math/Vec2.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

class MaskToolView;

// The spa step's scene: the girl twice in one layout, a close-up of her head ("banshen") for
// the hair and her whole figure ("quanshen") for the face, the toy, the clothes and the shoes.
// It puts her into her starting state, makes her blink, plays the toy-into-the-box interaction
// on the scene itself, and offers the small operations the shelf and the two sub-scenes call
// when a task is done. The shelf's page decides which figure shows.
//
// Layers that are off but must still react to a finger are at opacity 1 instead of hidden,
// because the hit test ignores hidden and fully transparent nodes.
class MaskView : public NuboBaseView {
public:
    static constexpr const char* kBackgroundFile = "1_bj.csb";
    static constexpr const char* kLayoutFile = "1.csb";
    static constexpr const char* kCurtainSkeletonFile = "dragonbone/chuang/chuang_ske.json";
    static constexpr const char* kCurtainAtlasFile = "dragonbone/chuang/chuang_tex.json";
    // In the background's design space.
    static constexpr Vec2 kCurtainPosition{340, 512};
    static constexpr const char* kToyDropSound = "anniuB.mp3";

    static constexpr const char* kBanShen = "banshen";
    static constexpr const char* kQuanShen = "quanshen";
    static constexpr const char* kFace = "face";
    static constexpr const char* kYanPi = "yanpi";
    static constexpr const char* kYanJing = "yanjing";
    static constexpr const char* kTouFaHou = "toufa_hou";
    static constexpr const char* kTouFaQian = "toufa_qian";
    static constexpr const char* kTouFaHouShi = "toufa_hou_shi";
    static constexpr const char* kTouFaQianShi = "toufa_qian_shi";
    static constexpr const char* kLuanFa = "luanfa";
    static constexpr const char* kLuanFa2 = "luanfa2";
    static constexpr const char* kPaoPao = "paopao";
    static constexpr const char* kFaShi = "fashi";
    static constexpr const char* kShi = "shi";
    static constexpr const char* kRen = "ren";
    static constexpr const char* kYiFu = "yifu";
    static constexpr const char* kShuiYi = "shuiyi";
    static constexpr const char* kXie = "xie";
    static constexpr const char* kXieDai = "xiedai";
    static constexpr const char* kZangWu = "zangwu";
    static constexpr const char* kWanJu = "wanju";
    static constexpr const char* kWanJuHe = "wanjuhe";

    // The opacity of a layer that is off but still hit-testable, and of one that is on.
    static constexpr int kOffOpacity = 1;
    static constexpr int kOnOpacity = 255;
    static constexpr float kBlinkInterval = 1.8f;
    static constexpr float kBlinkDuration = 0.1f;
    // The toy box slides in from and out to this far right of its place.
    static constexpr float kToyBoxSlide = 680;
    static constexpr float kToyBoxSlideDuration = 0.5f;
    // How long the toy spins over the box before it is inside.
    static constexpr float kToyIntoBoxDelay = 1.0f;

    static MaskView* create() { return nubo::create<MaskView>(); }
    // What the view loads, for the content check.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // Blinks both figures for ever: eyes shut for 0.1 s every 1.9 s.
    void onEye();
    void onCloseEye(bool close);
    // The towel has been soaked and wrung: from now on it cleans the face; a hint slides from
    // the towel on the shelf to the dirt.
    void addShiMaoJin();
    // The toy tool was clicked: while the toy still lies on the floor, the box slides in.
    void addWanJuXiang();
    void removeWanJuXiang();
    // Dry, tangled hair again, as at the start of the step.
    void resetHair();
    // The laces are tied.
    void addXieDai();

    MaskToolView* getToolView() const { return toolView_.get(); }
    bool getIsWetTowel() const { return isWetTowel_; }
    bool getIsCloseEye() const { return isCloseEye_; }

    // A node of the scene's layout by its chain of names, reported when missing.
    Node* getSceneNode(std::initializer_list<std::string_view> path) const;

private:
    void setStartState();
    void blink(Node* eyelids, Node* eyes);
    void putToyIntoBox();

    WeakPtr<MaskToolView> toolView_;
    bool isWetTowel_ = false;
    bool isCloseEye_ = false;
    // The toy box's authored place, which its slides start from and return to.
    Vec2 toyBoxPlace_;
};

}  // namespace nubo
