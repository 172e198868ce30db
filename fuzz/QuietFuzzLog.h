#pragma once

#include <string_view>

#include "engine/base/Log.h"

// Fuzz targets feed broken input by the million: the log lines it causes are expected, so they
// are dropped instead of printed, and the history is emptied after every input.
class QuietFuzzLog {
public:
    QuietFuzzLog() {
        static const bool silenced = [] {
            nubo::Log::setSink([](std::string_view) {});
            return true;
        }();
        (void)silenced;
    }
    ~QuietFuzzLog() { nubo::Log::clearHistory(); }
};
