#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The celebration of a newly earned trophy, above every scene and pop-up: the trophy grows in
// before a spinning, pulsing glow, and after a few seconds the game goes to the trophy room. It
// blocks every touch below it while it is shown.
class TrophyOpenView : public NuboBaseView {
public:
    static constexpr const char* kLayoutFile = "jiangbei_open.csb";
    static constexpr const char* kTrophyName = "jiangbei";
    static constexpr const char* kGlowName = "guang";
    static constexpr const char* kTrophySound = "lingling.mp3";
    static constexpr const char* kCheerSound = "hecai.mp3";
    static constexpr const char* kPetalParticle = "sanhua1.plist";
    static constexpr float kGrowDuration = 0.5f;
    static constexpr float kPulseDuration = 0.5f;
    static constexpr float kPulseBig = 1.2f;
    static constexpr float kPulseSmall = 0.8f;
    static constexpr float kHalfSpinDuration = 1.0f;
    static constexpr float kShowDuration = 4.0f;

    static TrophyOpenView* create() { return nubo::create<TrophyOpenView>(); }
    static ContentNeeds contentNeeds();
    // Puts a new pop-up on the effect layer; the trophy manager's way of celebrating.
    static bool show();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    // Shows only the new trophy, growing in; the glow comes up behind it once it has grown.
    void onJiangBei();

private:
    void spinGlow(Node* glow);
    void leadToTrophyRoom();
};

}  // namespace nubo
