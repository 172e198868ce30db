#pragma once

#include <string_view>
#include <vector>

#include "game/frame/CURRENTSCENE.h"

namespace nubo {

// Enters a scene directly, as `--start-scene` and the walking monkey do, with the state a
// player would have there: the enter hooks of the scenes on the player's way run first (the
// home screen's first visit, which asks for the policy text, then the step map, then a step
// that leads on to this one, as the woven basket leads to its decoration), a trophy still
// waiting for its celebration counts as celebrated (the player passed through the trophy room),
// and then the scene is switched to at once, without the loading cover.
class SceneEntry {
public:
    // The scenes a player passes between the launch and `scene`, in order.
    static std::vector<CURRENTSCENE> wayTo(CURRENTSCENE scene);
    // Enters the scene of that script name ("CS_MASK"); false, with a log line, when there is
    // no such scene.
    static bool enter(std::string_view name);
    static void enter(CURRENTSCENE scene);
    // The scenes a player can be in: those with a view, except the logo, which leaves by
    // itself; in the order of the table.
    static std::vector<CURRENTSCENE> playableScenes();
};

}  // namespace nubo
