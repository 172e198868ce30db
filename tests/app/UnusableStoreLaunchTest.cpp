#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "support/CaseNames.h"
#include "support/LogLines.h"
#include "support/ScriptRunTest.h"
#include "support/UnusableStores.h"

namespace nubo {
namespace {

using test::UnusableStore;

// The real program, headless, with its data folder's settings file out of reach: the player
// still gets past the consent screen with what `--set` gave, and the log says once that
// progress will not be kept.
class StoreLaunch : public test::ScriptRunTest {
protected:
    void TearDown() override {
        ScriptRunTest::TearDown();
        test::restorePermissions(options_.dataDir);
    }

    int run(const std::string& script) {
        options_.script = dir_.write("launch.txt", script);
        return ScriptRunTest::run();
    }
};

class UnusableStoreLaunch : public StoreLaunch,
                            public ::testing::WithParamInterface<UnusableStore> {};

TEST_P(UnusableStoreLaunch, PlaysOnWithItsSetValuesAndSaysSo) {
    auto holder = test::makeUnusable(GetParam(), options_.dataDir);
    options_.settings = {{"yinsi_agree", "true"}, {"coin", "40"}};
    const std::string script =
        "wait 1.5\n"
        "expect scene CS_HOME\n"
        "expect setting yinsi_agree true\n"
        "expect setting coin 40\n"
        "expect state CoinNum 40\n";
    Log::clearHistory();
    int status = 0;
    if (GetParam().needsPermissions) {
        test::WithoutPrivileges unprivileged;
        status = run(script);
    } else {
        status = run(script);
    }
    EXPECT_EQ(status, RunSession::kPassedStatus);
    EXPECT_EQ(test::logLinesWith(SettingsStore::kNotKeptLog), 1);
}

INSTANTIATE_TEST_SUITE_P(Unusable, UnusableStoreLaunch, ::testing::ValuesIn(test::unusableStores()),
                         test::namedBy(&UnusableStore::name));

// A returning player whose data folder became read-only keeps consent and progress.
TEST_F(StoreLaunch, ReadOnlyFolderStillGivesTheReturningPlayerTheirProgress) {
    const UnusableStore& readOnly = test::unusableStores().front();
    ASSERT_STREQ(readOnly.name, "ReadOnlyFolder");
    test::makeUnusable(readOnly, options_.dataDir);
    test::WithoutPrivileges unprivileged;
    EXPECT_EQ(run("wait 1.5\n"
                  "expect scene CS_HOME\n"
                  "expect state CoinNum " +
                  std::to_string(test::kSavedCoins) + "\n"),
              RunSession::kPassedStatus);
}

}  // namespace
}  // namespace nubo
