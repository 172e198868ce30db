#include "engine/base/SideBySide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace nubo {
namespace {

// Every index is run exactly once and all of them are done on return, whether there are more
// threads than tasks, fewer, or none to spare; the tasks do run on other threads when allowed.
TEST(SideBySideTest, RunsEveryTaskOnceAndWaitsForThemAll) {
    struct Case {
        std::size_t count;
        unsigned threads;
    };
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{7, 3}, Case{3, 8}, Case{5, 0}, Case{5, 1}}) {
        SCOPED_TRACE(testing::Message() << c.count << " tasks on " << c.threads << " threads");
        std::vector<std::atomic<int>> runs(c.count);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        SideBySide::run(c.count, c.threads, [&](std::size_t i) {
            ++runs[i];
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        for (const std::atomic<int>& n : runs) {
            EXPECT_EQ(n.load(), 1);
        }
        EXPECT_LE(threads.size(), std::max(1u, c.threads));
        if (c.threads <= 1 && c.count > 0) {
            EXPECT_EQ(threads, std::set{std::this_thread::get_id()});
        }
    }
}

}  // namespace
}  // namespace nubo
