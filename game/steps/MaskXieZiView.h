#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "engine/math/Color4F.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

class DrawLineView;

// The shoelace pop-up of the spa step: two dotted lace paths on the shoes, traced with a finger
// that leaves a light-blue line. The dots of a path light only in order; a path whose dots are
// all lit shows its lace. When the finger lifts with both laces done, the girl's shoes show their
// laces and the pop-up closes. Lit dots stay lit between touches; only the line is lost.
class MaskXieZiView : public NuboBaseView {
public:
    static constexpr const char* kLayoutFile = "1_xie.csb";
    static constexpr const char* kShoes = "xie";
    static constexpr const char* kLeftLace = "xiedai_zuo";
    static constexpr const char* kRightLace = "xiedai_you";
    static constexpr const char* kLeftDots = "dian_zuo";
    static constexpr const char* kRightDots = "dian_you";
    static constexpr const char* kLeftHint = "tishi_zuo";
    static constexpr const char* kRightHint = "tishi_you";
    static constexpr const char* kParticleName = "particle";
    static constexpr const char* kParticleFile = "gensui.plist";
    static constexpr float kHintDelay = 0.5f;
    // Side of the square round the finger that lights a dot.
    static constexpr float kDotReach = 50;
    // Multiplied by the small screen scale.
    static constexpr float kLineWidth = 5;
    static constexpr Color4F kLineColour{0.69f, 0.85f, 1, 1};
    static constexpr int kUnlitOpacity = 1;
    static constexpr int kLitOpacity = 255;

    static MaskXieZiView* create() { return nubo::create<MaskXieZiView>(); }
    // What the view loads, for the content check.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    DrawLineView* getLineView() const { return lineView_.get(); }

private:
    struct Lace {
        const char* lace;
        const char* dots;
        const char* hint;
    };
    static constexpr Lace kLaces[] = {{kLeftLace, kLeftDots, kLeftHint},
                                      {kRightLace, kRightDots, kRightHint}};

    Node* shoeNode(const char* name) const;
    // Lights the lace's first unlit dot when the finger reaches it, and ties the lace once every
    // dot is lit.
    void traceLace(const Lace& lace, Vec2 point);
    void showTracingHint();
    bool isLaceDone(const Lace& lace) const;

    WeakPtr<DrawLineView> lineView_;
};

}  // namespace nubo
