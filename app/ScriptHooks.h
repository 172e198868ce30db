#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/ScriptCommand.h"

namespace nubo {

// What a script's `host` and `expect` commands can name. The engine-level expectations
// (visible, hidden, log) are always there; the game adds its host callbacks and its own
// expectations (scene, setting, host-call, state) when it is built into the program.
class ScriptHooks {
public:
    struct Outcome {
        bool passed = false;
        // What was there instead, printed when the expectation fails.
        std::string found;
    };
    // Receives the text after the event name ("" when there is none).
    using HostEvent = std::function<void(const std::string& arg)>;
    using Expectation = std::function<Outcome(const ScriptCommand& command)>;

    ScriptHooks();

    void addHostEvent(const std::string& name, HostEvent event);
    void addExpectation(const std::string& name, Expectation expectation);
    const HostEvent* findHostEvent(const std::string& name) const;
    const Expectation* findExpectation(const std::string& name) const;

private:
    std::map<std::string, HostEvent> hostEvents_;
    std::map<std::string, Expectation> expectations_;
};

}  // namespace nubo
