#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace nubo {

// A runner script: one command a line, '#' starts a comment. The commands are
//   wait S | tap TARGET | drag TARGET TARGET [S] | key back | host EVENT [ARG] | shot FILE |
//   expect KIND ...
// Which host events and expectations exist is up to the runner's hooks, so the shape of their
// arguments is checked when the script starts, not here.
class Script {
public:
    static constexpr float kDefaultDragSeconds = 0.3f;
    // Longer waits are refused as typing mistakes rather than hanging a run for hours.
    static constexpr float kMaxWaitSeconds = 3600;
    static constexpr const char* kBackKey = "back";
    static constexpr const char* kExpectVisible = "visible";
    static constexpr const char* kExpectHidden = "hidden";
    static constexpr const char* kExpectLog = "log";

    struct Parsed;

    Script() = default;
    // A script made in code (the monkey's); `source` names it in messages.
    Script(std::string source, std::vector<ScriptCommand> commands);

    // `source` names the script in error messages ("file:line: ...").
    static Parsed parse(std::string_view text, const std::string& source);
    static Parsed load(const std::string& path);

    const std::string& source() const { return source_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::string source_;
    std::vector<ScriptCommand> commands_;
};

struct Script::Parsed {
    Script script;
    // Empty when the script was read; otherwise names the line and what is wrong with it.
    std::string error;
    bool ok() const { return error.empty(); }
};

}  // namespace nubo
