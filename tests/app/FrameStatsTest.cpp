/*
 * Checks the frame time table in two ways: by feeding made-up timings straight into the recorder
 * and reading the table it reports, and by running a short scripted session headless with
 * statistics on and reading the same table back from the log. In both, the rows are matched as
 * text, so column widths and decimals count as well as the values. The second test depends on the
 * process-wide log history, which it clears before the session starts.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/platform/TestTempDir.h"
#include "engine/storage/SettingsStore.h"

namespace nubo {
namespace {

// Ends each line with a newline, so a search text matches within one row and a failed check can
// print the whole table.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Frames of 1 to 200 ms in a shuffled order, drawing a quarter of each.
TEST(FrameStatsTest, TableGivesRanksAndTheSlowestFramesWithWhereTheyFell) {
    FrameStats stats;
    int located = 0;
    for (int i = 0; i < 200; ++i) {
        // 37 and 200 share no factor, so i * 37 % 200 takes each value from 0 to 199 once and
        // every length from 1 to 200 ms occurs exactly once. That makes the expected ranks exact:
        // 100 in the middle, 198 at the 99th of 100 parts, 200 at the top.
        int ms = (i * 37) % 200 + 1;
        double seconds = ms / 1000.0;
        // The place comes from a callback, so its cost falls only on frames that need it; located
        // counts the calls. ms is captured by value because it lives for one pass of the loop.
        stats.record(seconds * 0.75, seconds * 0.25, [&located, ms] {
            ++located;
            return FrameStats::Place{"CS_HOME", "line " + std::to_string(ms)};
        });
    }
    EXPECT_EQ(stats.frames(), 200u);
    // Only frames that made the slowest five so far are located.
    EXPECT_LT(located, 60);
    std::string table = joined(stats.report(64u * 1024u * 1024u));
    EXPECT_NE(table.find("stats: 200 frames"), std::string::npos) << table;
    EXPECT_NE(table.find("frame      100.00   198.00   200.00"), std::string::npos) << table;
    EXPECT_NE(table.find("logic       75.00   148.50   150.00"), std::string::npos) << table;
    EXPECT_NE(table.find("drawing     25.00    49.50    50.00"), std::string::npos) << table;
    EXPECT_NE(table.find("peak memory 64.0 MB"), std::string::npos) << table;
    // The slowest first: 200 ms fell on frame 28 (27 * 37 % 200 = 199).
    std::size_t first = table.find("28   200.00   150.00    50.00  CS_HOME      line 200");
    std::size_t fifth = table.find("line 196");
    EXPECT_NE(first, std::string::npos) << table;
    EXPECT_NE(fifth, std::string::npos) << table;
    EXPECT_LT(first, fifth);
    // The five slowest are 200 down to 196 ms, so 195 is the first length that must be left out.
    EXPECT_EQ(table.find("line 195"), std::string::npos) << table;
}

TEST(FrameStatsTest, RunWithStatsPrintsTheTableBeforeItsOutcome) {
    TestTempDir dir;
    RunnerOptions options;
    options.contentDir = dir.file("content");
    options.dataDir = dir.file("data");
    options.headless = true;
    options.demo = RunnerOptions::Demo::Engine;
    options.stats = true;
    options.script = dir.write("script.txt", "wait 0.2\ntap 100,100\nwait 0.1\n");
    // The history outlives a single test, and the row count at the end would include lines left by
    // an earlier one.
    Log::clearHistory();
    {
        RunSession session(options);
        ASSERT_TRUE(session.start(false));
        EXPECT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus);
    }
    SettingsStore::getInstance().close();
    const std::vector<std::string>& log = Log::history();
    // Gives the index of the first log line holding the text, or -1 when there is none, so "at
    // least 0" below means the line was logged. The cast keeps both returns int, as the lambda's
    // deduced return type requires.
    auto at = [&log](const std::string& text) {
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Waits of 12 and 6 frames, a tap of two, and the grace frames after the script.
    EXPECT_GE(at("stats: 30 frames"), 0) << joined(log);
    EXPECT_GE(at("stats: drawing"), 0);
    EXPECT_GE(at("stats: peak memory"), 0);
    EXPECT_GE(at("demo engine"), 0);
    EXPECT_LT(at("stats: slowest frames:"), at(RunSession::kPassedLog));
    // Each row of the slowest frames names the place it fell on, here the demo, so counting that
    // name counts the rows. The run's 30 frames are enough to fill them all.
    int slowRows = 0;
    for (const std::string& line : log) {
        slowRows += line.find("demo engine") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(slowRows, static_cast<int>(FrameStats::kSlowestShown));
}

}  // namespace
}  // namespace nubo
