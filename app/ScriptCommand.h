#pragma once

#include <string>
#include <vector>

#include "app/ScriptTarget.h"

namespace nubo {

// One line of a script, checked for its shape when the script is read.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, Key, Host, Shot, Expect };

    Kind kind = Kind::Wait;
    // 1-based line in the script file, for messages.
    int line = 0;
    // How long a wait lasts, or a drag takes.
    float seconds = 0;
    // The tapped target, or where a drag starts and ends.
    ScriptTarget from;
    ScriptTarget to;
    // The host event, the expectation (visible, hidden, log, ...), the shot file or the key.
    std::string name;
    // What follows the name: as words, and as the text it was written with.
    std::vector<std::string> args;
    std::string text;
};

}  // namespace nubo
