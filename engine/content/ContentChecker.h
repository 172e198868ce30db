#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentNeeds.h"

namespace nubo {

// One fault of a content pack and the owners whose statements lead to it.
struct ContentProblem {
    std::string what;
    std::vector<std::string> owners;
};

struct ContentReport {
    std::vector<ContentProblem> problems;
    int filesChecked = 0;
    int nodesChecked = 0;

    bool passed() const { return problems.empty(); }
};

// Checks a content pack against the views' statements of what they load, without playing it:
// every file is found through the search paths as they stand and loaded the way the game loads
// it (pictures decode, particle descriptions parse and have a texture, sounds are MP3, WAV or
// Ogg data, layouts build and name no missing file, skeletons and atlases parse and the atlas
// image decodes), and every stated layout node is there, with its tag and, when the view
// hit-tests it, a size. A file stated by several owners is checked once.
class ContentChecker {
public:
    static constexpr const char* kMissingFile = "missing %s \"%s\"";
    static constexpr const char* kBrokenFile = "%s \"%s\" %s";
    static constexpr const char* kMissingNode = "layout \"%s\" has no node \"%s\"";
    static constexpr const char* kWrongTag = "node \"%s\" of layout \"%s\" has tag %d, not %d";
    static constexpr const char* kNoSize =
        "node \"%s\" of layout \"%s\" is hit-tested but has no size";

    static ContentReport check(const std::vector<ContentNeeds>& statements);
};

}  // namespace nubo
