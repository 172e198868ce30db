/*
 * Checks the settings store against real files in a temporary folder: defaults, types, reopening,
 * the shared instance and recovery from unreadable files. The fixture opens a store before each
 * test, so tests that replace the file's bytes close it first. The recovery tests fill a file with
 * known keys, spoil its contents, open it again and compare three things: the copy moved aside,
 * the keys that remain and the single log line that counts them.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"

namespace nubo {
namespace {

// Binary mode keeps the bytes exactly as stored, so whole files can be compared; a file that
// cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store_.open(dbPath_)); }

    // Log lines written since the start of the test.
    std::vector<std::string> newLogLines() const {
        // Skips the lines already there at logStart_, which a test moves forward to look at one
        // open() alone. The history must not be cleared in between, or the offset would point past
        // its end.
        const auto& all = Log::history();
        return std::vector<std::string>(all.begin() + static_cast<long>(logStart_), all.end());
    }

    // The order matters: dbPath_ is built from dir_, and members are destroyed in reverse, so the
    // store goes before its folder.
    TestTempDir dir_;
    std::string dbPath_ = dir_.file("settings.db");
    SettingsStore store_;
    std::size_t logStart_ = Log::history().size();
};

TEST_F(SettingsStoreTest, AbsentKeysReadAsDefaults) {
    EXPECT_FALSE(store_.hasKey("coin"));
    EXPECT_EQ(store_.getIntegerForKey("coin"), 0);
    EXPECT_EQ(store_.getIntegerForKey("coin", 7), 7);
    EXPECT_FALSE(store_.getBoolForKey("yinsi_agree"));
    EXPECT_TRUE(store_.getBoolForKey("yinsi_agree", true));
    EXPECT_EQ(store_.getStringForKey("server"), "");
    EXPECT_EQ(store_.getStringForKey("server", "x"), "x");
}

TEST_F(SettingsStoreTest, ValuesSurviveReopenWithTheirTypes) {
    // The quote and the statement inside the key must be stored as plain text, not run as part of
    // a query.
    const std::string trickyKey = "a'); DROP TABLE settings; --";
    store_.setIntegerForKey("coin", -12);
    store_.setIntegerForKey("coin", 350);
    store_.setBoolForKey("yinsi_agree", true);
    store_.setBoolForKey("has_pingfen", false);
    // The explicit length of 20 keeps the zero byte and the x after it; without it the string
    // would end after 18 characters.
    store_.setStringForKey("server", std::string("http://127.0.0.1:8\0x", 20));
    store_.setStringForKey(trickyKey, "still a key");
    store_.close();

    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dbPath_));
    EXPECT_EQ(reopened.getIntegerForKey("coin"), 350);
    EXPECT_TRUE(reopened.getBoolForKey("yinsi_agree"));
    EXPECT_TRUE(reopened.hasKey("has_pingfen"));
    // A stored false is not the same as an absent key: the default of true must not win.
    EXPECT_FALSE(reopened.getBoolForKey("has_pingfen", true));
    EXPECT_EQ(reopened.getStringForKey("server"), std::string("http://127.0.0.1:8\0x", 20));
    EXPECT_EQ(reopened.getStringForKey(trickyKey), "still a key");
}

TEST_F(SettingsStoreTest, ReadsOfAnotherTypeGiveTheDefaultExceptIntegerAsBoolean) {
    store_.setIntegerForKey("trophy1_lock", 1);
    store_.setIntegerForKey("trophy2_lock", 0);
    // Any integer other than zero reads as true, even a negative one, while a stored 0 reads as
    // false despite a default of true. The string "1" is not converted and gives the default.
    store_.setIntegerForKey("trophy3_lock", -5);
    store_.setStringForKey("name", "1");
    store_.setBoolForKey("flag", true);

    EXPECT_TRUE(store_.getBoolForKey("trophy1_lock"));
    EXPECT_FALSE(store_.getBoolForKey("trophy2_lock", true));
    EXPECT_TRUE(store_.getBoolForKey("trophy3_lock"));
    EXPECT_EQ(store_.getIntegerForKey("name", 9), 9);
    EXPECT_TRUE(store_.getBoolForKey("name", true));
    EXPECT_FALSE(store_.getBoolForKey("name", false));
    EXPECT_EQ(store_.getStringForKey("trophy1_lock", "d"), "d");
    EXPECT_EQ(store_.getStringForKey("flag", "d"), "d");
}

TEST_F(SettingsStoreTest, OpeningAnotherPathClosesTheFirst) {
    store_.setIntegerForKey("coin", 5);
    ASSERT_TRUE(store_.open(dir_.file("other.db")));
    EXPECT_EQ(store_.path(), dir_.file("other.db"));
    EXPECT_FALSE(store_.hasKey("coin"));
    store_.setIntegerForKey("coin", 6);
    // Going back to the first path shows that its 5 was kept apart from the 6 written to the other
    // file.
    ASSERT_TRUE(store_.open(dbPath_));
    EXPECT_EQ(store_.getIntegerForKey("coin"), 5);
}

TEST_F(SettingsStoreTest, SharedStoreOpensTheWritableFolderFileOnFirstUse) {
    SettingsStore& shared = SettingsStore::getInstance();
    // Closing first makes the next use open a file again, now under the writable path set below.
    shared.close();
    FileUtils::getInstance().setWritablePath(dir_.file("data"));
    shared.setBoolForKey("yinsi_agree", true);
    EXPECT_EQ(shared.path(), dir_.file("data/settings.db"));
    // Releases the file so that store_ can open it; a second instance cannot open a file another
    // one holds.
    shared.close();

    ASSERT_TRUE(store_.open(dir_.file("data/settings.db")));
    EXPECT_TRUE(store_.getBoolForKey("yinsi_agree"));
}

constexpr int kLargeStoreKeys = 300;

// The leading index makes each value unique, so a value that recovery put under the wrong key
// would show.
std::string largeStoreValue(int i) {
    return std::to_string(i) + std::string(200, 'v');
}

// Fills a store with enough rows to span many pages, so that cutting the file short removes
// pages its tree still points to.
void writeLargeStore(const std::string& path) {
    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    for (int i = 0; i < kLargeStoreKeys; ++i) {
        store.setStringForKey("key" + std::to_string(i), largeStoreValue(i));
    }
}

// How many keys of the large store are there, each with its own value.
int keptOfLargeStore(SettingsStore& store) {
    int kept = 0;
    for (int i = 0; i < kLargeStoreKeys; ++i) {
        std::string key = "key" + std::to_string(i);
        if (store.hasKey(key)) {
            // A missing key is merely not counted, but a key that is present with a wrong value
            // fails the test.
            EXPECT_EQ(store.getStringForKey(key), largeStoreValue(i)) << key;
            ++kept;
        }
    }
    return kept;
}

TEST_F(SettingsStoreTest, UnreadableFilesAreMovedAsideWithOneLogLine) {
    store_.close();
    std::string garbage(4096, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        // A fixed pattern (7, 38, 69 and so on, wrapping at 256) gives the same garbage in each
        // run.
        garbage[i] = static_cast<char>(i * 31 + 7);
    }
    std::string largePath = dir_.file("large.db");
    writeLargeStore(largePath);
    std::string large = readAll(largePath);
    // 300 values of over 200 bytes come to more than 60000, so a file this large spans many pages
    // and half of it still holds some.
    ASSERT_GT(large.size(), 40000u);
    std::string truncated = large.substr(0, large.size() / 2);

    struct Case {
        std::string contents;
        std::string expectedAside;
        // A cut-off copy still holds some of its keys; garbage holds none.
        bool keepsSomeKeys;
    };
    // The cases depend on their order: earlier copies stay in the folder, so the names go from
    // .corrupt to .corrupt.1 and .corrupt.2.
    const Case cases[] = {
        {garbage, dbPath_ + ".corrupt", false},
        {truncated, dbPath_ + ".corrupt.1", true},
        {garbage, dbPath_ + ".corrupt.2", false},
    };
    for (const Case& c : cases) {
        // Replaces the fresh store left by the previous case. The temporary stream closes at the
        // end of the statement, so the bytes are written before open() reads them.
        std::ofstream(dbPath_, std::ios::binary | std::ios::trunc) << c.contents;
        logStart_ = Log::history().size();

        ASSERT_TRUE(store_.open(dbPath_));
        std::vector<std::string> lines = newLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(SettingsStore::kMovedAsideLog), std::string::npos) << lines[0];
        EXPECT_EQ(readAll(c.expectedAside), c.contents);
        int kept = keptOfLargeStore(store_);
        EXPECT_EQ(kept > 0, c.keepsSomeKeys) << lines[0];
        EXPECT_LT(kept, kLargeStoreKeys);
        // The number in the line must match what can really be read back; for garbage that is "0
        // keys kept".
        EXPECT_NE(lines[0].find(std::to_string(kept) + " keys kept"), std::string::npos)
            << lines[0];
        store_.setIntegerForKey("coin", 3);
        EXPECT_EQ(store_.getIntegerForKey("coin"), 3);
        store_.close();
    }
}

// One page of the file overwritten, as a bad sector or a stray write would leave it: every key
// on the other pages is carried into the fresh store, and the line counts what was kept.
TEST_F(SettingsStoreTest, DamagedPageKeepsTheReadableKeys) {
    // SetUp has this same file open, and writeLargeStore needs to open it through a store of its
    // own.
    store_.close();
    writeLargeStore(dbPath_);
    {
        SettingsStore consent;
        ASSERT_TRUE(consent.open(dbPath_));
        consent.setBoolForKey("yinsi_agree", true);
        consent.setIntegerForKey("coin", 350);
    }
    std::string damaged = readAll(dbPath_);
    constexpr std::size_t kPage = 4096;
    // The page at index 9 covers bytes 36864 to 40959; the size check makes sure it lies inside
    // the file, so the loop changes bytes without adding new ones.
    ASSERT_GT(damaged.size(), 12 * kPage);
    for (std::size_t i = 0; i < kPage; ++i) {
        damaged[9 * kPage + i] = static_cast<char>(i * 31 + 7);
    }
    std::ofstream(dbPath_, std::ios::binary | std::ios::trunc) << damaged;
    logStart_ = Log::history().size();

    ASSERT_TRUE(store_.open(dbPath_));
    std::vector<std::string> lines = newLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(SettingsStore::kMovedAsideLog), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("1 damaged page lost"), std::string::npos) << lines[0];
    // The copy keeps the damaged bytes unchanged; recovery writes to the fresh store instead.
    EXPECT_EQ(readAll(dbPath_ + SettingsStore::kCorruptSuffix), damaged);
    int kept = keptOfLargeStore(store_);
    // One leaf page holds about twenty of these keys.
    EXPECT_GE(kept, kLargeStoreKeys - 25);
    // Between 275 and 299 keys may remain: losing none would mean that the overwritten page held
    // no keys of the large store.
    EXPECT_LT(kept, kLargeStoreKeys);
    EXPECT_TRUE(store_.getBoolForKey("yinsi_agree"));
    EXPECT_EQ(store_.getIntegerForKey("coin"), 350);
    // The line also counts the two keys added through `consent`, so 280 kept here would read as
    // "282 keys kept".
    std::string keptText = std::to_string(kept + 2) + " keys kept";
    EXPECT_NE(lines[0].find(keptText), std::string::npos) << lines[0];
    // The recovered store still writes to its file and has not gone over to memory.
    EXPECT_TRUE(store_.keepsValues());
}

}  // namespace
}  // namespace nubo
