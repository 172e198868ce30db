#pragma once

#include <cstddef>
#include <functional>

namespace nubo {

// Runs independent tasks on several threads at once: the calling thread takes tasks too, so
// that with no thread to spare it runs them all itself, and every task is done when run
// returns.
class SideBySide {
public:
    // Calls `task` once for each index below `count`, on up to `threads` threads (the calling
    // one included), each taking the next index not yet taken. `task` must not throw.
    static void run(std::size_t count, unsigned threads,
                    const std::function<void(std::size_t)>& task);
};

}  // namespace nubo
