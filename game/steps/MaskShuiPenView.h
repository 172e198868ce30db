#pragma once

#include "engine/content/ContentNeeds.h"
#include "engine/math/Vec2.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

class MaskView;

// The basin of the spa step, opened over the scene from the shelf: the dry towel dropped into it
// lies in the water ("shuipen" / "maijin"); a tap lifts it out ("maijin_niu"), a second tap wrings
// it, and when the wringing is over the towel is wet and the basin goes away. It is a child of
// the scene view named "shuipen", so a page change of the shelf can close it in any state.
class MaskShuiPenView : public NuboBaseView {
public:
    static constexpr const char* kLayoutFile = "1_shuipen.csb";
    static constexpr const char* kBasin = "shuipen";
    static constexpr const char* kTowelInWater = "maijin";
    static constexpr const char* kTowelLifted = "maijin_niu";
    static constexpr const char* kWringSkeletonFile = "dragonbone/ning/ning_ske.json";
    static constexpr const char* kWringAtlasFile = "dragonbone/ning/ning_tex.json";
    static constexpr float kFlyInDuration = 0.5f;
    static constexpr float kFlyInStartScale = 0.5f;
    static constexpr float kWringDuration = 1.5f;

    static MaskShuiPenView* create() { return nubo::create<MaskShuiPenView>(); }
    // What the view loads, for the content check.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // Flies the basin from a world point (the basin tool on the shelf) to its authored place.
    // The view must be in the scene already, so that the point is converted through the layers
    // as they stand.
    void addAction(Vec2 from);

    Node* getBasin() const;
    Node* getTowelInWater() const;
    Node* getLiftedTowel() const;

private:
    void liftTowel(Node* towel);
    void wringTowel(Node* towel);
    void onWrung();
};

}  // namespace nubo
