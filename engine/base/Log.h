#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// The engine's debug log. Every line goes to the sink (stderr unless replaced) and into a bounded
// history that tests and the runner's "expect log" read back.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void line(std::string_view text);

    // Replaces where lines go; an empty sink restores stderr.
    static void setSink(Sink sink);
    static const std::vector<std::string>& history();
    static bool contains(std::string_view text);
    static void clearHistory();

private:
    static constexpr std::size_t kHistoryLimit = 20000;
};

}  // namespace nubo
