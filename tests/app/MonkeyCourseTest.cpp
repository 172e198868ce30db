#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/MonkeyCourse.h"
#include "app/RunSession.h"
#include "app/SceneEntry.h"
#include "engine/base/Log.h"
#include "game/NuboGameViews.h"
#include "game/frame/NuboSceneTable.h"
#include "support/ScriptRunTest.h"

namespace nubo {
namespace {

// The monkey's report line of one scene: events played, skipped and re-entries.
struct SceneReport {
    int played = -1;
    int skipped = -1;
    int reentered = -1;
};

SceneReport reportOf(const std::string& scene) {
    const std::regex line(std::string(MonkeyCourse::kReportLog) + " " + scene +
                          ": (\\d+) events played, (\\d+) skipped .*entered again (\\d+) times");
    SceneReport report;
    for (const std::string& text : Log::history()) {
        std::smatch match;
        if (std::regex_search(text, match, line)) {
            report = {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
        }
    }
    return report;
}

long scenesReported() {
    const std::regex line(std::string(MonkeyCourse::kReportLog) + " \\S+: \\d+ events played");
    long count = 0;
    for (const std::string& text : Log::history()) {
        count += std::regex_search(text, line) ? 1 : 0;
    }
    return count;
}

// The game headless on the sample content with consent given, as a monkey run is started.
class MonkeyRun : public test::ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        options_.settings = {{"yinsi_agree", "true"}};
        options_.seed = 11;
    }
};

// Staying in the spa step, no event leaves it: back presses and the bar's home, map and next
// buttons are skipped, and every event is counted in the step.
TEST_F(MonkeyRun, StayingKeepsToTheStartSceneAndSkipsWhatLeavesIt) {
    options_.startScene = "CS_MASK";
    options_.monkey = 400;
    options_.monkeyMode = RunnerOptions::MonkeyMode::Stay;
    ASSERT_EQ(run(), RunSession::kPassedStatus) << Log::history().back();
    SceneReport mask = reportOf("CS_MASK");
    EXPECT_EQ(mask.played + mask.skipped, 400);
    // About one event in ten is a back press.
    EXPECT_GT(mask.skipped, 20);
    EXPECT_EQ(scenesReported(), 1);
    EXPECT_TRUE(Log::contains("monkey: slowest frame"));
}

// Walking gives every scene with a view its share of the events, each entered as a player
// would be there.
TEST_F(MonkeyRun, WalkingPlaysEachSceneInTurn) {
    options_.monkey = 150;
    options_.monkeyMode = RunnerOptions::MonkeyMode::Walk;
    ASSERT_EQ(run(), RunSession::kPassedStatus) << Log::history().back();
    std::vector<CURRENTSCENE> scenes = SceneEntry::playableScenes();
    ASSERT_GE(scenes.size(), 3u);
    for (CURRENTSCENE scene : scenes) {
        std::string name = NuboSceneTable::getInstance().getRow(scene)->name;
        SceneReport report = reportOf(name);
        EXPECT_EQ(report.played + report.skipped, 150) << name;
        EXPECT_TRUE(Log::contains(std::string("monkey: walking into ") + name)) << name;
    }
    EXPECT_EQ(scenesReported(), static_cast<long>(scenes.size()));
}

// Left free, the monkey goes where its events take it and the report says where that was.
TEST_F(MonkeyRun, FreeMonkeyReportsWhereItsEventsWent) {
    options_.monkey = 300;
    ASSERT_EQ(run(), RunSession::kPassedStatus) << Log::history().back();
    EXPECT_GE(scenesReported(), 1);
    EXPECT_TRUE(Log::contains("monkey: slowest frame"));
}

// Entering a step directly first runs what the player's way there would have: the home
// screen's first visit.
TEST_F(MonkeyRun, StartSceneHasTheStateOfAPlayerWhoCameThere) {
    options_.startScene = "CS_MASK";
    options_.script = dir_.write("start.txt",
                                 "wait 0.1\n"
                                 "expect scene CS_MASK\n"
                                 "expect state FirstHome true\n");
    EXPECT_EQ(run(), RunSession::kPassedStatus) << Log::history().back();
}

TEST(SceneEntry, TheWayToEachSceneIsThePlayersWay) {
    NuboSceneTable::getInstance().reset();
    registerGameViews();
    using Way = std::vector<CURRENTSCENE>;
    EXPECT_EQ(SceneEntry::wayTo(CS_LOGO), Way{});
    EXPECT_EQ(SceneEntry::wayTo(CS_HOME), Way{});
    EXPECT_EQ(SceneEntry::wayTo(CS_MAP), (Way{CS_HOME}));
    EXPECT_EQ(SceneEntry::wayTo(CS_MASK), (Way{CS_HOME, CS_MAP}));
    EXPECT_EQ(SceneEntry::wayTo(CS_BASKET_DRESSUP), (Way{CS_HOME, CS_MAP, CS_BASKET}));
    EXPECT_EQ(SceneEntry::wayTo(CS_TROPHY), (Way{CS_HOME, CS_MAP}));
}

}  // namespace
}  // namespace nubo
