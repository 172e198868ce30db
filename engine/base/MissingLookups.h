#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// Records data files and named nodes that were asked for and not found. Each is logged once;
// the runner's strict mode fails the run when any were recorded.
class MissingLookups {
public:
    enum class Kind { File, Node };

    static void report(Kind kind, std::string_view name);
    static const std::vector<std::string>& all();
    static bool empty();
    static void clear();
};

}  // namespace nubo
