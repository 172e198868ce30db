/*
 * Formats debug lines, keeps them in a shared history and passes them to a sink, or to stderr when
 * none is set. print only formats; line does the storing and output.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace nubo {
namespace {

struct LogState {
    Log::Sink sink;
    std::vector<std::string> history;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::print(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        return;
    }
    // n does not count the terminator, so 1023 characters still fit and 1024 need the larger
    // buffer.
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        line(std::string_view(buffer, static_cast<std::size_t>(n)));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    // The first vsnprintf used up the arguments, so the list must be started again.
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    big.pop_back();
    line(big);
}

void Log::line(std::string_view text) {
    LogState& s = state();
    if (s.history.size() >= kHistoryLimit) {
        // Drops the oldest half, 10000 of 20000 lines, so that a full history is not shifted for
        // each new line.
        s.history.erase(s.history.begin(), s.history.begin() + kHistoryLimit / 2);
    }
    s.history.emplace_back(text);
    if (s.sink) {
        s.sink(text);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

void Log::setSink(Sink sink) {
    state().sink = std::move(sink);
}

const std::vector<std::string>& Log::history() {
    return state().history;
}

bool Log::contains(std::string_view text) {
    for (const std::string& l : state().history) {
        if (l.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::clearHistory() {
    state().history.clear();
}

}  // namespace nubo
