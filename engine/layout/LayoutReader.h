#pragma once

#include <string>
#include <vector>

#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Node.h"

namespace nubo {

// Builds node trees and their timelines from authored layout files (JSON, documented in
// docs/layout-format.md). A file that is missing, is not JSON or does not follow the format
// gives one log line and nullptr; nothing is half built. A sprite whose picture is missing is
// still built, empty, and the missing file is reported.
class LayoutReader {
public:
    // The value of the file's "format" member and the version this reader understands.
    static constexpr const char* kFormatName = "nubo-layout";
    static constexpr int kFormatVersion = 1;
    // Trees deeper than this are refused rather than risking the stack.
    static constexpr int kMaxDepth = 64;

    // Both find the file through the search paths.
    static Node* createNode(const std::string& file);
    // The file's timeline, to be run on the node that createNode made from the same file.
    static LayoutTimeline* createTimeline(const std::string& file);

    // The pictures the file's sprites show, for decoding them ahead; a file that is missing or
    // does not parse has none, and nothing is logged or reported (building it does that).
    static std::vector<std::string> pictures(const std::string& file);

    // The same from text already in memory; `source` names it in log lines.
    static Node* createNodeFromString(const std::string& text, const std::string& source);
    static LayoutTimeline* createTimelineFromString(const std::string& text,
                                                    const std::string& source);
};

}  // namespace nubo
