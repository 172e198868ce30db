/*
 * Checks how file names are turned into paths through the search paths and the content root, how
 * whole files are read, and how the writable folder is set. The tests work on the one process-wide
 * FileUtils, so the fixture saves its search paths and content root and puts them back afterwards.
 * Each test builds its own file tree in a fresh temporary folder and points the lookup at it.
 * Failed lookups are also recorded in MissingLookups, which is cleared around each test so that a
 * test sees just its own misses.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/MissingLookups.h"
#include "engine/platform/TestTempDir.h"

namespace nubo {
namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = files().getSearchPaths();
        savedRoot_ = files().getContentRoot();
        MissingLookups::clear();
    }
    void TearDown() override {
        // Runs before dir_ is destroyed, so the shared lookup no longer points into the folder
        // when it is removed.
        files().setSearchPaths(saved_);
        files().setContentRoot(savedRoot_);
        MissingLookups::clear();
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    TestTempDir dir_;
    std::vector<std::string> saved_;
    std::string savedRoot_;
};

TEST_F(FileUtilsTest, ResolvesInSearchPathOrderThenRootThenAsGiven) {
    // Content root with two relative search paths and one absolute one outside the root.
    dir_.write("content/common/both.png", "common");
    // The same name in both folders, so the order of the search paths alone decides which one is
    // found.
    dir_.write("content/sound/both.png", "sound");
    dir_.write("content/sound/only_sound.mp3", "s");
    dir_.write("content/root_only.csb", "r");
    std::filesystem::create_directories(dir_.path() / "content/common/dir_in_first");
    dir_.write("content/sound/dir_in_first", "file");
    // Not under the content root, so it is found only if an absolute search path is used as it
    // stands rather than joined to the root.
    dir_.write("outside/particle/spray.plist", "p");
    std::string absolute = dir_.write("elsewhere/given.txt", "g");

    files().setContentRoot(dir_.file("content"));
    files().setSearchPaths({"common", "sound", dir_.file("outside/particle")});

    struct Case {
        std::string name;
        std::string expected;
    };
    // An empty expected path means not found. "common/both.png" misses under the search paths, as
    // there is no common/common, and is found from the root.
    const Case cases[] = {
        {"both.png", dir_.file("content/common/both.png")},
        {"only_sound.mp3", dir_.file("content/sound/only_sound.mp3")},
        {"spray.plist", dir_.file("outside/particle/spray.plist")},
        {"root_only.csb", dir_.file("content/root_only.csb")},
        {"common/both.png", dir_.file("content/common/both.png")},
        // A folder of that name in an earlier search path is not a file.
        {"dir_in_first", dir_.file("content/sound/dir_in_first")},
        {absolute, absolute},
        {"nowhere.png", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files().fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files().isFileExist(c.name), !c.expected.empty()) << c.name;
    }
    // The loop asks for nowhere.png twice, yet a single entry is expected.
    EXPECT_EQ(MissingLookups::all(), std::vector<std::string>{"file nowhere.png"});
}

TEST_F(FileUtilsTest, RelativeSearchPathFollowsLaterContentRoot) {
    dir_.write("b/common/a.png", "b");
    // Set before the root on purpose: a relative entry has to be resolved against the root in
    // force at lookup, not the one in force when it was added.
    files().setSearchPaths({"common"});
    files().setContentRoot(dir_.file("a"));
    // Folder "a" is never created, so this misses, and the miss must not outlive the change of
    // root below.
    EXPECT_FALSE(files().isFileExist("a.png"));
    files().setContentRoot(dir_.file("b"));
    EXPECT_EQ(files().fullPathForFilename("a.png"), dir_.file("b/common/a.png"));
}

// Where a name was found is remembered, but never past a change of the search paths or the
// content root, and never for a name that was not found or an absolute one: a file that
// appears or goes later is seen.
TEST_F(FileUtilsTest, FollowsChangesToTheLookupAndFilesThatAppearOrGo) {
    dir_.write("b/common/a.png", "b");
    dir_.write("c/common/a.png", "c");
    dir_.write("c/sound/a.png", "c sound");
    files().setSearchPaths({"common"});
    files().setContentRoot(dir_.file("b"));
    // This file stays on disk throughout, so a remembered path that survived the change of root
    // would still open, but with the wrong contents.
    EXPECT_EQ(files().findFile("a.png"), dir_.file("b/common/a.png"));
    files().setContentRoot(dir_.file("c"));
    EXPECT_EQ(files().findFile("a.png"), dir_.file("c/common/a.png"));
    files().setSearchPaths({"sound", "common"});
    EXPECT_EQ(files().findFile("a.png"), dir_.file("c/sound/a.png"));

    // Asked for before it exists, so that a remembered miss would make the lookup after the write
    // fail.
    EXPECT_EQ(files().findFile("late.png"), "");
    dir_.write("c/common/late.png", "l");
    EXPECT_EQ(files().findFile("late.png"), dir_.file("c/common/late.png"));

    const std::string saved = dir_.write("saved.png", "s");
    EXPECT_EQ(files().findFile(saved), saved);
    std::filesystem::remove(saved);
    EXPECT_EQ(files().findFile(saved), "");
}

TEST_F(FileUtilsTest, AddSearchPathAppendsAtTheEnd) {
    files().clearSearchPaths();
    files().addSearchPath("common");
    files().addSearchPath("sound/");
    // A missing trailing slash is added and one already there is not doubled.
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"common/", "sound/"}));
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndReportsMissingOnes) {
    // The explicit length keeps the zero byte and what follows; without it the string would end
    // after "a". The zero and 0xff show that reads neither stop early nor alter bytes.
    std::string bytes("a\0b\xff", 4);
    dir_.write("data.bin", bytes);
    files().setContentRoot(dir_.path().string());
    files().clearSearchPaths();

    EXPECT_EQ(files().getDataFromFile("data.bin"), std::vector<uint8_t>({'a', 0, 'b', 0xff}));
    EXPECT_EQ(files().getStringFromFile("data.bin"), bytes);
    // A missing file reads as empty, just as a file with no contents would; the entry in
    // MissingLookups tells the two apart.
    EXPECT_TRUE(files().getDataFromFile("gone.bin").empty());
    EXPECT_TRUE(files().getStringFromFile("gone.bin").empty());
    EXPECT_EQ(MissingLookups::all(), std::vector<std::string>{"file gone.bin"});
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    // Neither "data" nor "deeper" exists yet, so the whole chain of folders has to be created.
    std::string wanted = dir_.file("data/deeper");
    files().setWritablePath(wanted);
    EXPECT_EQ(files().getWritablePath(), wanted + "/");
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

}  // namespace
}  // namespace nubo
