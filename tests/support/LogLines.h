#pragma once

#include <algorithm>
#include <string>

#include "engine/base/Log.h"

namespace nubo::test {

// How many lines of the log history contain `text`.
inline long logLinesWith(const std::string& text) {
    const auto& lines = Log::history();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

}  // namespace nubo::test
