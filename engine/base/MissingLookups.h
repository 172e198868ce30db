#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// Records data files and named nodes that were asked for and not found, and data files that
// are there but cannot be read (a picture that does not decode, a description or layout that
// does not parse). Each missing one is logged once (an unreadable one was logged by its
// loader); the runner's strict mode fails the run when any were recorded.
class MissingLookups {
public:
    enum class Kind { File, Node, Unreadable };

    static void report(Kind kind, std::string_view name);
    static const std::vector<std::string>& all();
    static bool empty();
    static void clear();
};

}  // namespace nubo
