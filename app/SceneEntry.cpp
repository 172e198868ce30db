/*
 * Switches to a scene after running the onEnter hooks of the scenes that lead to it. Entry by name
 * finds the table row and hands over to entry by enum value, which clears the pending trophy, runs
 * the hooks along wayTo() and changes the scene last. The hooks come before the switch so that the
 * target starts from the state they leave.
 */
#include "app/SceneEntry.h"

#include <string>

#include "engine/base/Log.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {

// Depends on the enum order: values up to CS_HOME have no way, and only rows after CS_MAP count as
// steps. Only direct predecessors are added; a step before the predecessor is not followed. The
// target itself is left out.
std::vector<CURRENTSCENE> SceneEntry::wayTo(CURRENTSCENE scene) {
    if (scene <= CS_HOME) {
        return {};
    }
    std::vector<CURRENTSCENE> way{CS_HOME};
    if (scene == CS_MAP) {
        return way;
    }
    way.push_back(CS_MAP);
    for (const NuboSceneRow& row : NuboSceneTable::getInstance().getRows()) {
        if (row.scene > CS_MAP && row.scene != scene && row.nextScene == scene) {
            way.push_back(row.scene);
        }
    }
    return way;
}

bool SceneEntry::enter(std::string_view name) {
    const NuboSceneRow* row = NuboSceneTable::getInstance().getRowByName(name);
    if (!row) {
        Log::print("runner: no scene named %s", std::string(name).c_str());
        return false;
    }
    enter(row->scene);
    return true;
}

void SceneEntry::enter(CURRENTSCENE scene) {
    // A trophy still waiting for its celebration would take the place of the switch; a player
    // arriving here has seen it and passed through the trophy room on the way.
    if (scene != CS_TROPHY) {
        TrophyManager::getInstance().setNewOpenTrophy(0);
    }
    NuboSceneTable& table = NuboSceneTable::getInstance();
    for (CURRENTSCENE passed : wayTo(scene)) {
        // A passed scene without a row or a hook is skipped.
        const NuboSceneRow* row = table.getRow(passed);
        if (row && row->onEnter) {
            row->onEnter();
        }
    }
    NuboScreenManager::getInstance().changeScene(scene, false);
}

std::vector<CURRENTSCENE> SceneEntry::playableScenes() {
    std::vector<CURRENTSCENE> scenes;
    for (const NuboSceneRow& row : NuboSceneTable::getInstance().getRows()) {
        if (row.createView && row.scene != CS_LOGO) {
            scenes.push_back(row.scene);
        }
    }
    return scenes;
}

}  // namespace nubo
