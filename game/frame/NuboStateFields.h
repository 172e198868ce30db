#pragma once

#include <optional>
#include <string>

namespace nubo {

// The run's state read by field name as text, for the runner's expectations and for a host
// that inspects the game: booleans as true/false, numbers in decimal, the app list comma-joined.
class NuboStateFields {
public:
    // The scene's name as the game spells it ("CS_HOME"), or its number for unknown values.
    static std::string sceneName(int scene);
    // A field of NuboData by its getter's name ("BannerVisible"); nothing for an unknown field.
    static std::optional<std::string> field(const std::string& name);

    static std::string text(bool value) { return value ? "true" : "false"; }
    static std::string text(int value) { return std::to_string(value); }
};

}  // namespace nubo
