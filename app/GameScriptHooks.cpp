/*
 * Adds four checks to the script vocabulary, each comparing expected text with something the game
 * holds at that moment. Each check tests its argument count first and returns a failed outcome
 * with a usage message when it is wrong. Values are turned into text before they are compared, so
 * a match has to be exact to the letter.
 */
#include "app/GameScriptHooks.h"

#include <optional>
#include <utility>

#include "app/ScriptHooks.h"
#include "engine/host/HostCalls.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboStateFields.h"

namespace nubo {
namespace {

ScriptHooks::Outcome compare(const std::string& want, const std::string& got) {
    // The value found is returned on a match as well as on a mismatch.
    return {want == got, got};
}

ScriptHooks::Outcome expectScene(const ScriptCommand& command) {
    if (command.args.size() != 1) {
        return {false, "expect scene needs one scene name"};
    }
    return compare(command.args[0],
                   GameScriptHooks::sceneName(NuboScreenManager::getInstance().CurrentScene));
}

// The stored value read with the getter its expected text implies.
ScriptHooks::Outcome expectSetting(const ScriptCommand& command) {
    if (command.args.size() != 2) {
        return {false, "expect setting needs a key and a value"};
    }
    SettingsStore& store = SettingsStore::getInstance();
    const std::string& key = command.args[0];
    const std::string& want = command.args[1];
    // Checked first, so that a key never stored fails by name instead of being compared with
    // whatever the getters return for it.
    if (!store.hasKey(key)) {
        return {false, "no value under " + key};
    }
    // The expected text picks the type: "true" and "false" read a boolean, everything else goes on
    // to the string and integer reads below.
    if (want == "true" || want == "false") {
        return compare(want, NuboStateFields::text(store.getBoolForKey(key)));
    }
    std::string asText = store.getStringForKey(key, "");
    // An empty string result falls back to the integer getter, so an expected "3" can match a
    // value that reads only as a number.
    return compare(want,
                   asText.empty() ? NuboStateFields::text(store.getIntegerForKey(key)) : asText);
}

ScriptHooks::Outcome expectHostCall(const ScriptCommand& command) {
    if (command.args.size() != 1) {
        return {false, "expect host-call needs a method name"};
    }
    // The names of all recorded calls are listed in order, so that a failure shows what was called
    // instead.
    std::string made;
    for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
        made += (made.empty() ? "" : " ") + call.name;
    }
    return {HostCalls::getInstance().wasCalled(command.args[0]),
            made.empty() ? "no host calls" : "host calls: " + made};
}

ScriptHooks::Outcome expectState(const ScriptCommand& command) {
    if (command.args.size() != 2) {
        return {false, "expect state needs a field and a value"};
    }
    // Tells an unknown field apart from a known one whose text is empty, as both come back as "".
    bool known = false;
    std::string got = GameScriptHooks::stateField(command.args[0], known);
    if (!known) {
        return {false, "no state field " + command.args[0]};
    }
    return compare(command.args[1], got);
}

}  // namespace

void GameScriptHooks::install(ScriptHooks& hooks) {
    hooks.addExpectation("scene", expectScene);
    hooks.addExpectation("setting", expectSetting);
    hooks.addExpectation("host-call", expectHostCall);
    hooks.addExpectation("state", expectState);
}

std::string GameScriptHooks::sceneName(int scene) {
    return NuboStateFields::sceneName(scene);
}

std::string GameScriptHooks::stateField(const std::string& field, bool& known) {
    std::optional<std::string> value = NuboStateFields::field(field);
    known = value.has_value();
    return value.value_or("");
}

}  // namespace nubo
