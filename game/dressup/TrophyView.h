#pragma once

#include "engine/content/ContentNeeds.h"
#include "engine/math/Vec2.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The trophy room: earned trophies drift about until the player drags each onto its grey
// silhouette, where it locks into place for good. Closed trophies are not shown at all.
class TrophyView : public NuboBaseView {
public:
    static constexpr const char* kBgLayoutFile = "jiangbei_bj.csb";
    static constexpr const char* kLayoutFile = "jiangbei.csb";
    static constexpr const char* kTrophyName = "jiangbei";
    static constexpr const char* kSilhouetteName = "jiangbei_hui";
    static constexpr const char* kNewTrophyParticle = "xiaoxing.plist";
    static constexpr const char* kNewTrophySound = "lingling.mp3";
    static constexpr const char* kPickUpSound = "click_btn.mp3";

    // The room's design space; the top strip above kDriftTop is never drifted into.
    static constexpr int kRoomWidth = 680;
    static constexpr int kRoomHeight = 1024;
    static constexpr int kDriftTop = 884;
    static constexpr float kDriftDuration = 4.0f;
    static constexpr float kDriftPause = 4.0f;
    static constexpr float kPickUpScale = 1.2f;
    static constexpr float kPickUpDuration = 0.2f;
    static constexpr float kSettleDuration = 0.4f;
    static constexpr int kDriftZOrder = 2;
    static constexpr int kPlacedZOrder = 1;
    // A trophy that has locked into place is one step short of opaque: that is how the touch
    // handlers tell it from one still being carried.
    static constexpr std::uint8_t kCarriedOpacity = 255;
    static constexpr std::uint8_t kPlacedOpacity = 254;

    static TrophyView* create() { return nubo::create<TrophyView>(); }
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // Shows the earned trophies and greets the newest one with a sparkle and a chime.
    void showOpenTrophy();
    // A random point for the trophy to drift to, inside the room with the whole trophy showing.
    static Vec2 getJiangBeiActionVec2(Node* node);
    // Sets the trophy drifting from point to point for ever, starting at once.
    static void addJiangBeiAction(Node* node);

private:
    // The "jiangbei" children of the room layout, in child order.
    std::vector<Node*> trophyNodes() const;
    // Earned and not yet placed: the trophies that drift and can be picked up.
    static bool isLoose(Node* trophy);
    void placeOnSilhouette(Node* trophy, Node* silhouette);

    Vec2 lastPoint_;
};

}  // namespace nubo
