#pragma once

#include <vector>

#include "engine/content/ContentNeeds.h"

namespace nubo {

class Node;
class SaveFaceView;

// What the scenes that show the look share: the girl and the venue drawn from the run's choices
// in their fixed order, the curtain over the venue, the blinking faces, and the slots their
// layouts must hold.
class LookScene {
public:
    static constexpr const char* kCurtainSkeleton = "dragonbone/lianzi/lianzi_ske.json";
    static constexpr const char* kCurtainAtlas = "dragonbone/lianzi/lianzi_tex.json";
    static constexpr const char* kCurtainName = "lianzi";
    // Where the curtain hangs, in the venue background's space.
    static constexpr float kCurtainX = 338;
    static constexpr float kCurtainY = 837;
    static constexpr const char* kBodyName = "ren";
    static constexpr const char* kEyelidsName = "yanpi";
    // How long the eyes stay closed in each blink.
    static constexpr float kBlinkDuration = 0.1f;

    // The curtain over the view's background and the run's venue in it.
    static void dressVenue(SaveFaceView* view);
    // Head ornament, necklace, dress, hair and shoes, without sparkles.
    static void drawGirl(SaveFaceView* view);
    // Stage (with its side table), wall, ribbons, floor, flower stand and table, without
    // sparkles.
    static void drawVenue(SaveFaceView* view);
    // The curtain animation as the background's last child, over every slot.
    static Node* addCurtain(Node* background);
    // Hides the eyelids, then for ever: wait `openFor`, close the eyes, wait kBlinkDuration,
    // open them. With `openEyes`, that picture hides while the eyelids show.
    static void blink(Node* eyelids, float openFor, Node* openEyes = nullptr);

    // The girl's slots, her eyelids "girl/ren/yanpi" and, when asked, her basket slot.
    static std::vector<LayoutNodeNeed> girlNodes(bool withBasket);
    static std::vector<LayoutNodeNeed> venueNodes();
    static SkeletonNeed curtainNeed() { return {kCurtainSkeleton, kCurtainAtlas}; }
};

}  // namespace nubo
