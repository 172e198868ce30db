#pragma once

#include <cstdio>
#include <string>

namespace nubo {

// `nubo --check-content [DIR]`: checks a content pack against every view's statement of what it
// loads, without playing the game, and lists what is missing or broken.
class ContentCheck {
public:
    static constexpr const char* kProblemLine = "  %s (%s)\n";
    static constexpr const char* kFailedLine = "check-content: %s: %zu problem%s\n";
    static constexpr const char* kPassedLine =
        "check-content: %s passes: %d files and %d layout nodes checked\n";
    static constexpr int kFailedStatus = 1;

    // Registers the game's views and the toolkit demo, checks `dir` through the game's search
    // paths and writes the result to `out`. 0 when the pack passes, kFailedStatus otherwise.
    static int run(const std::string& dir, std::FILE* out);
};

}  // namespace nubo
