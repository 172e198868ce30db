/*
 * Keeps two tables of callbacks, looked up by name, for the commands of a script to call. The
 * constructor enters the three engine-level checks, and the find methods hand out pointers into
 * the tables, or nullptr for an unknown name, so a caller can test a name before calling it. A
 * check returns an Outcome with its verdict and the text to print when it failed.
 */
#include "app/ScriptHooks.h"

#include "app/Script.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"

namespace nubo {
namespace {

// How many of the last log lines a failed `expect log` shows.
constexpr std::size_t kLogLinesShown = 8;

// Walks up the parents and names the nearest hidden one, because a node can have its own flag set
// and still be off screen: a visible 'ok' in a hidden 'menu' gives "'ok' is visible under hidden
// 'menu'". The node must not be null.
std::string describeNode(const Node* node) {
    std::string text = "'" + node->getName() + "' is " + (node->isVisible() ? "visible" : "hidden");
    for (const Node* up = node->getParent(); up; up = up->getParent()) {
        if (!up->isVisible()) {
            return text + " under hidden '" + up->getName() + "'";
        }
    }
    return text;
}

// Passes when the path names a shown node (wantShown) or names no shown node (!wantShown):
// a node that is gone counts as hidden.
ScriptHooks::Outcome expectShown(const ScriptCommand& command, bool wantShown) {
    if (command.args.size() != 1) {
        return {false, "expect " + command.name + " needs one node path"};
    }
    Node* scene = Director::getInstance().getRunningScene();
    Node* node = scene ? NodePath::find(scene, command.args[0]) : nullptr;
    if (!node) {
        // Also reached when no scene is running, so `expect hidden` passes then and `expect
        // visible` fails.
        return {!wantShown, "no node matches '" + command.args[0] + "'"};
    }
    return {NodePath::isShown(node) == wantShown, describeNode(node)};
}

ScriptHooks::Outcome expectLog(const ScriptCommand& command) {
    if (command.text.empty()) {
        return {false, "expect log needs a text"};
    }
    if (Log::contains(command.text)) {
        return {true, ""};
    }
    const auto& history = Log::history();
    std::string found = "no log line contains '" + command.text + "'; the last lines:";
    // The sizes are unsigned, so the subtraction is made only when it cannot wrap: 20 lines start
    // at index 12, while 3 lines start at 0 and are all shown.
    std::size_t first = history.size() > kLogLinesShown ? history.size() - kLogLinesShown : 0;
    for (std::size_t i = first; i < history.size(); ++i) {
        found += "\n    " + history[i];
    }
    return {false, found};
}

}  // namespace

ScriptHooks::ScriptHooks() {
    addExpectation(Script::kExpectVisible,
                   [](const ScriptCommand& command) { return expectShown(command, true); });
    addExpectation(Script::kExpectHidden,
                   [](const ScriptCommand& command) { return expectShown(command, false); });
    addExpectation(Script::kExpectLog, expectLog);
}

void ScriptHooks::addHostEvent(const std::string& name, HostEvent event) {
    // Adding a name a second time replaces its callback.
    hostEvents_[name] = std::move(event);
}

void ScriptHooks::addExpectation(const std::string& name, Expectation expectation) {
    expectations_[name] = std::move(expectation);
}

const ScriptHooks::HostEvent* ScriptHooks::findHostEvent(const std::string& name) const {
    auto it = hostEvents_.find(name);
    // Map entries do not move, so the pointer stays good while other names are added.
    return it == hostEvents_.end() ? nullptr : &it->second;
}

const ScriptHooks::Expectation* ScriptHooks::findExpectation(const std::string& name) const {
    auto it = expectations_.find(name);
    return it == expectations_.end() ? nullptr : &it->second;
}

}  // namespace nubo
