#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "engine/math/Color4F.h"
#include "engine/math/Vec2.h"
#include "game/frame/NuboBaseView.h"
#include "game/steps/BasketPart.h"

namespace nubo {

class BasketToolView;
class DrawLineView;

// The basket weaving step: the player drops a wood strip from the shelf on the basket, then
// traces the part's path from target to target; a line follows the finger and each target
// reached draws the segment leading into it. Bottom, rim and sides are loops closed back at
// target 1, the handle is a two-target path. After the handle the cloth is laid on, which
// shows the next button.
//
// Places that wait for something ("mutou" for the strip, "bu" for the cloth) sit at opacity 1
// instead of hidden, because the hit test ignores hidden and fully transparent nodes.
class BasketView : public NuboBaseView {
public:
    static constexpr const char* kBackgroundFile = "2_bj.csb";
    static constexpr const char* kLayoutFile = "2.csb";
    static constexpr const char* kTrailParticleFile = "gensui.plist";
    static constexpr const char* kTrailParticleName = "particle";
    static constexpr const char* kMuTouName = "mutou";
    static constexpr const char* kBuName = "bu";
    static constexpr const char* kTargetName = "tishi";
    static constexpr const char* kSegmentName = "xian";
    static constexpr const char* kStakeName = "shu";

    static constexpr int kPartCount = 4;
    // Every part is woven once this is reached.
    static constexpr int kAllWoven = kPartCount + 1;
    static constexpr std::array<BasketPart, kPartCount> kParts = {{
        {"dibu", "dibu_tishi", 4, true, true},
        {"weilan", "weilan_tishi", 5, true, true},
        {"bian", "bian_tishi", 6, true, true},
        {"bashou", "bashou_tishi", 2, false, false},
    }};

    static constexpr int kOffOpacity = 1;
    static constexpr int kOnOpacity = 255;
    static constexpr float kStakeDelay = 0.3f;
    static constexpr float kPulseStepDuration = 0.2f;
    static constexpr float kPulseLow = 0.9f;
    static constexpr float kPulseHigh = 1.1f;
    // Multiplied by the small screen scale.
    static constexpr float kLineWidth = 5;
    static constexpr Color4F kLineColour{0.69f, 0.85f, 1, 1};
    static constexpr const char* kLogPartDone = "basket: part %d woven";

    static BasketView* create() { return nubo::create<BasketView>(); }
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    void onRun() override;
    void onEnter() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // A moving hint from the shelf's wood strip to where it goes, while a part is left.
    void addMuTouHead();
    // The current part's node and hint group; nullptr once every part is woven.
    Node* getBuWei() const;
    Node* getBuWeiTiShi() const;
    // A wood strip was dropped: the current part starts over from target 1, its stakes popping
    // up one after another.
    void addMuTou();
    // Target n of the current part pulses; its stake shows.
    void addTiShi(int n);

    int getBasketPart() const { return basketPart_; }
    BasketToolView* getToolView() const { return toolView_.get(); }
    DrawLineView* getLineView() const { return lineView_.get(); }
    // A child of the UI node, or nullptr.
    Node* getSceneNode(const char* name) const;

private:
    const BasketPart* currentPart() const;
    // The children of the hint group with this name, in child order.
    std::vector<Node*> groupChildren(const char* name) const;
    // The first reached target of this move, if any, draws its segment.
    void onTargetsMoved(Vec2 location);
    void onTargetReached(Node* target);
    void onPartWoven();
    void startPulse(Node* target);
    // A stake back at its authored scale and hidden, with nothing left running on it.
    void resetStake(Node* stake);
    float authoredScale(Node* stake) const;

    WeakPtr<BasketToolView> toolView_;
    WeakPtr<DrawLineView> lineView_;
    int basketPart_ = 1;
    bool hintShown_ = false;
    // Each stake's scale as the layout authored it, so that an interrupted pop cannot leave it
    // larger or smaller.
    std::vector<std::pair<WeakPtr<Node>, float>> stakeScales_;
};

}  // namespace nubo
