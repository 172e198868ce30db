/*
 * Shares out task indices through one atomic counter that the caller and its helper threads draw
 * from until it passes the count.
 */
#include "engine/base/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace nubo {

void SideBySide::run(std::size_t count, unsigned threads,
                     const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    auto takeTasks = [&] {
        // The atomic increment hands an index to one thread only; a thread that draws a number at
        // or past `count` stops.
        for (std::size_t i = next++; i < count; i = next++) {
            task(i);
        }
    };
    std::vector<std::jthread> helpers;
    const std::size_t wanted = std::min<std::size_t>(threads, count);
    helpers.reserve(wanted);
    try {
        // The caller is one of the wanted threads: 4 wanted starts 3 helpers, 0 or 1 starts none.
        while (helpers.size() + 1 < wanted) {
            helpers.emplace_back(takeTasks);
        }
    } catch (const std::system_error&) {
        // Fewer helpers, the same tasks.
    }
    takeTasks();
    // Joined before the results are read.
    helpers.clear();
}

}  // namespace nubo
