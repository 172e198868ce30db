#pragma once

#include <string>

namespace nubo {

class ScriptHooks;

// The game's own script vocabulary: `expect scene NAME`, `expect setting KEY VALUE`,
// `expect host-call NAME`, `expect state FIELD VALUE`.
class GameScriptHooks {
public:
    static void install(ScriptHooks& hooks);

    // The scene's name as the game spells it ("CS_HOME"), or its number for unknown values.
    static std::string sceneName(int scene);
    // A field of the run's state as text (booleans as true/false, the app list comma-joined);
    // "" with known=false for a field it does not know.
    static std::string stateField(const std::string& field, bool& known);
};

}  // namespace nubo
