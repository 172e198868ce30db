#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/TestTempDir.h"
#include "engine/storage/SettingsStore.h"
#include "support/CaseNames.h"
#include "support/LogLines.h"
#include "support/UnusableStores.h"

namespace nubo {
namespace {

using test::UnusableStore;

class SettingsStoreFallback : public ::testing::TestWithParam<UnusableStore> {
protected:
    void TearDown() override { test::restorePermissions(folder_); }

    TestTempDir dir_;
    std::string folder_ = dir_.file("data");
    std::string path_ = folder_ + "/" + SettingsStore::kFileName;
};

// Whatever keeps the file out of reach, the store says once that progress will not be kept and
// then works in memory: this run's values hold, and a store that can still be read gives the
// returning player the values saved before.
TEST_P(SettingsStoreFallback, GoesOnInMemoryAndSaysSo) {
    const UnusableStore& unusable = GetParam();
    auto holder = test::makeUnusable(unusable, folder_);
    Log::clearHistory();
    SettingsStore store;
    if (unusable.needsPermissions) {
        test::WithoutPrivileges unprivileged;
        EXPECT_FALSE(store.open(path_));
    } else {
        EXPECT_FALSE(store.open(path_));
    }
    EXPECT_TRUE(store.isOpen());
    EXPECT_FALSE(store.keepsValues());
    EXPECT_EQ(test::logLinesWith(SettingsStore::kNotKeptLog), 1);
    EXPECT_EQ(Log::history().size(), 1u) << Log::history().back();

    EXPECT_EQ(store.getIntegerForKey("coin"), unusable.savedValuesReadable ? test::kSavedCoins : 0);
    EXPECT_EQ(store.getBoolForKey("yinsi_agree"), unusable.savedValuesReadable);
    store.setBoolForKey("yinsi_agree", true);
    store.setIntegerForKey("coin", 40);
    store.setStringForKey("server", "http://127.0.0.1:1");
    EXPECT_TRUE(store.getBoolForKey("yinsi_agree"));
    EXPECT_EQ(store.getIntegerForKey("coin"), 40);
    EXPECT_EQ(store.getStringForKey("server"), "http://127.0.0.1:1");
    EXPECT_EQ(test::logLinesWith(SettingsStore::kNotKeptLog), 1);
}

INSTANTIATE_TEST_SUITE_P(Unusable, SettingsStoreFallback,
                         ::testing::ValuesIn(test::unusableStores()),
                         test::namedBy(&UnusableStore::name));

TEST(SettingsStoreLock, SecondInstanceWaitsOnlyBriefly) {
    TestTempDir dir;
    SettingsStore holder;
    ASSERT_TRUE(holder.open(dir.file("settings.db")));
    SettingsStore second;
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(second.open(dir.file("settings.db")));
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_LT(waited, std::chrono::milliseconds(SettingsStore::kLockWaitMs * 4));
    // The first instance keeps its file.
    holder.setIntegerForKey("coin", 3);
    EXPECT_TRUE(holder.keepsValues());
}

// Files may grow only this far while the guard lives, as on a full disk; writes past it fail
// with an error instead of the signal the kernel would otherwise send.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// A write the file refuses in the middle of a run moves the store to memory with every value it
// held, and the refused value and the later ones hold there.
TEST(SettingsStoreWriteFailure, MovesToMemoryWithEverythingItHeld) {
    TestTempDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.file("settings.db")));
    store.setBoolForKey("yinsi_agree", true);
    store.setIntegerForKey("coin", 350);
    Log::clearHistory();
    const std::string large(512 * 1024, 'p');
    {
        FileSizeLimit full(256 * 1024);
        store.setStringForKey("picture", large);
    }
    EXPECT_FALSE(store.keepsValues());
    EXPECT_EQ(test::logLinesWith(SettingsStore::kNotKeptLog), 1);
    EXPECT_TRUE(store.getBoolForKey("yinsi_agree"));
    EXPECT_EQ(store.getIntegerForKey("coin"), 350);
    EXPECT_EQ(store.getStringForKey("picture"), large);
    store.setIntegerForKey("coin", 351);
    EXPECT_EQ(store.getIntegerForKey("coin"), 351);
    EXPECT_EQ(test::logLinesWith(SettingsStore::kNotKeptLog), 1);
}

}  // namespace
}  // namespace nubo
