#pragma once

#include <functional>

#include "engine/content/ContentNeeds.h"
#include "game/frame/CURRENTSCENE.h"

namespace nubo {

class Node;

// Everything the scene switcher and the button bar need to know about one scene. The frame
// fills in the rules; the subsystem that owns the scene's view adds the view's factory and its
// hooks from above the frame, so the frame never includes a later subsystem's view.
struct NuboSceneRow {
    CURRENTSCENE scene = CS_NONE;
    // The name as scripts write it, "CS_HOME".
    const char* name = "";
    // Builds the scene's view (create operation); empty: the switch logs one line and the main
    // layer stays empty.
    std::function<Node*()> createView;
    // What the view loads: its pictures, and those of its layouts, are decoded side by side just
    // before it is built. None: each is decoded when the view asks for it.
    ContentNeeds (*contentNeeds)() = nullptr;

    // Host calls made when the view is built, in this order: all-init, banner, interstitial,
    // splash.
    bool allInit = false;
    bool banner = false;
    bool interstitial = false;
    bool splash = false;
    bool screenStars = false;

    // The button bar: whether it shows at all, whether its next and map buttons show, and
    // where the next button leads.
    bool showButtonBar = true;
    bool showNextAndMap = true;
    CURRENTSCENE nextScene = CS_MAP;
    bool nextWithLoading = true;

    // Scene extras, run after the host calls and before the view is built.
    std::function<void()> onEnter;
    // Runs when a switch behind the loading cover leaves this scene, before anything else of
    // the switch (also when a pending trophy then refuses it). Instant switches skip it.
    std::function<void()> onLeave;
};

}  // namespace nubo
