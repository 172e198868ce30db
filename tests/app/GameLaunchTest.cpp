#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/AppManager.h"

namespace nubo {
namespace {

// The real program, headless, on the built sample content with its embedded server and the
// simulated host: what `nubo --headless --set yinsi_agree=true --script ...` does.
class GameLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        AppManager::getInstance()->reset();
        options_.contentDir = NUBO_CONTENT_DIR;
        options_.dataDir = dir_.file("data");
        options_.headless = true;
        options_.strict = true;
        Log::clearHistory();
    }
    void TearDown() override { SettingsStore::getInstance().close(); }

    int run(const std::string& script) {
        options_.script = dir_.write("launch.txt", script);
        RunSession session(options_);
        if (!session.start(false)) {
            return session.finish();
        }
        return HeadlessRunner::run(session);
    }

    TestTempDir dir_;
    RunnerOptions options_;
};

// The app lists come over real sockets while headless frames run faster than real time, so
// what they bring is checked by the app-list tests, which wait in real time, not here.
TEST_F(GameLaunch, ConsentGivenLogoThenHome) {
    options_.settings = {{"yinsi_agree", "true"}};
    EXPECT_EQ(run("expect scene CS_LOGO\n"
                  "expect host-call showSplash\n"
                  "expect host-call onAllInit\n"
                  "wait 1.5\n"
                  "expect scene CS_HOME\n"
                  "expect state FirstHome true\n"
                  "expect setting yinsi_agree true\n"),
              RunSession::kPassedStatus);
}

TEST_F(GameLaunch, AFailingExpectationFailsTheRunAndSaysWhatItFound) {
    options_.settings = {{"yinsi_agree", "true"}};
    EXPECT_EQ(run("expect scene CS_HOME\n"), RunSession::kFailedStatus);
    EXPECT_TRUE(Log::contains("CS_LOGO"));
}

// A picture the game loads at start-up is there but cut short: the run plays on with the
// picture left out, and strict mode fails it, naming the file.
TEST_F(GameLaunch, StrictRunFailsOnATruncatedPicture) {
    namespace fs = std::filesystem;
    fs::copy(NUBO_CONTENT_DIR, dir_.file("pack"), fs::copy_options::recursive);
    options_.contentDir = dir_.file("pack");
    std::string picture = dir_.file("pack/common/hei.png");
    std::string bytes = FileUtils::getInstance().getStringFromFile(picture);
    ASSERT_GT(bytes.size(), 40u);
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    options_.settings = {{"yinsi_agree", "true"}};

    EXPECT_EQ(run("wait 1.5\nexpect scene CS_HOME\n"), RunSession::kFailedStatus);
    EXPECT_TRUE(Log::contains("strict: 1 missing lookups"));
    EXPECT_TRUE(Log::contains("unreadable file " + picture));
}

TEST_F(GameLaunch, FirstLaunchStaysOutOfTheLogoScene) {
    EXPECT_EQ(run("wait 1\nexpect scene CS_NONE\n"), RunSession::kPassedStatus);
}

}  // namespace
}  // namespace nubo
