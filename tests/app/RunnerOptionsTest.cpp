/*
 * Feeds command lines to RunnerOptions::parse and compares the outcome, options and error text it
 * hands back. A helper cuts a written line into the word list that parse takes; the second
 * argument tells parse whether a display is present, and passing false makes the run headless. The
 * tests move from defaults through accepted lines to refused ones, and then to the precedence
 * rules for help, repeated options and the optional folder of --check-content. Paths given to an
 * option must exist, so the accepting tests work in a temporary folder.
 */
#include "app/RunnerOptions.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/platform/TestTempDir.h"

namespace nubo {
namespace {

// Splits at runs of whitespace and knows no quoting, so a value in these lines cannot hold a
// space. That goes for the temporary folder's path too: a space in it would split it into two
// words and the second would be read as an option.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

TEST(RunnerOptions, DefaultsAreTheSampleContentAndAPortraitWindow) {
    RunnerOptions::Parsed parsed = RunnerOptions::parse({}, true);
    ASSERT_EQ(parsed.outcome, RunnerOptions::Outcome::Run);
    EXPECT_EQ(parsed.options.contentDir, NUBO_DEFAULT_CONTENT_DIR);
    EXPECT_EQ(parsed.options.dataDir, "");
    EXPECT_EQ(parsed.options.window.width, 720);
    EXPECT_EQ(parsed.options.window.height, 1280);
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_FALSE(parsed.options.strict);
    EXPECT_FALSE(parsed.options.stats);
    EXPECT_EQ(parsed.options.monkey, 0);
    EXPECT_EQ(parsed.options.demo, RunnerOptions::Demo::None);
}

TEST(RunnerOptions, WithoutADisplayTheRunIsHeadless) {
    EXPECT_TRUE(RunnerOptions::parse({}, false).options.headless);
}

// Puts nearly every option on one line, so an option that swallowed its neighbour's value would
// show up in the checks that follow.
TEST(RunnerOptions, GoodLinesSetWhatTheyName) {
    TestTempDir dir;
    // The folder and the script are really created because parse refuses a --content or --script
    // path that does not exist.
    std::string content = dir.path().string();
    std::string script = dir.write("s.txt", "wait 1\n");
    RunnerOptions::Parsed parsed = RunnerOptions::parse(
        words("--content " + content +
              " --data /tmp/d --set yinsi_agree=true --set name=a=b "
              "--window 680x1024 --safe-top 44 --server http://127.0.0.1:8080/x --seed 42 "
              "--headless --script " +
              script +
              " --shots /tmp/s --monkey 50 --strict --stats --demo toolkit --start-scene CS_MASK"),
        true);
    ASSERT_EQ(parsed.outcome, RunnerOptions::Outcome::Run) << parsed.error;
    const RunnerOptions& o = parsed.options;
    EXPECT_EQ(o.contentDir, content);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    // Stops the test on a wrong count, since the two lines below index into the list.
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[0], std::make_pair(std::string("yinsi_agree"), std::string("true")));
    // Only the first equals sign separates name from value: name=a=b gives the name "name" and the
    // value "a=b".
    EXPECT_EQ(o.settings[1], std::make_pair(std::string("name"), std::string("a=b")));
    EXPECT_EQ(o.window.width, 680);
    EXPECT_EQ(o.window.height, 1024);
    EXPECT_EQ(o.safeTop, 44);
    EXPECT_EQ(o.server, "http://127.0.0.1:8080/x");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, script);
    EXPECT_EQ(o.shots, "/tmp/s");
    EXPECT_EQ(o.monkey, 50);
    EXPECT_TRUE(o.strict);
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.demo, RunnerOptions::Demo::Toolkit);
    EXPECT_EQ(o.startScene, "CS_MASK");
    // The long line can carry a single --demo, so the remaining demo names each get a parse of
    // their own.
    EXPECT_EQ(RunnerOptions::parse(words("--demo engine"), true).options.demo,
              RunnerOptions::Demo::Engine);
    EXPECT_EQ(RunnerOptions::parse(words("--demo skeletons"), true).options.demo,
              RunnerOptions::Demo::Skeletons);
    EXPECT_EQ(RunnerOptions::parse(words("--demo locks"), true).options.demo,
              RunnerOptions::Demo::Locks);
}

TEST(RunnerOptions, HelpWinsOverEverythingAfterIt) {
    // An unknown option such as --bogus is an error by itself; after --help it no longer matters.
    EXPECT_EQ(RunnerOptions::parse(words("--help --bogus"), true).outcome,
              RunnerOptions::Outcome::Help);
    std::string usage = RunnerOptions::usage();
    // Looks for each option as a substring, which leaves the wording and layout of the usage text
    // free to change.
    for (const char* option : {"--content", "--data", "--set", "--window", "--safe-top", "--server",
                               "--seed", "--headless", "--script", "--shots", "--monkey",
                               "--strict", "--stats", "--demo", "--start-scene", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(RunnerOptions, BadLinesAreRefusedNamingTheOption) {
    // Pairs a line with text that its error message has to contain.
    struct Case {
        const char* line;
        const char* named;
    };
    // The numeric cases probe different edges: a sign where none is allowed, digits followed by
    // letters, a missing or zero dimension, a height that is too large, and a top inset of 1280,
    // which is the whole default window height. For --set, both a missing equals sign and a
    // missing name are refused. CS_NONE is refused as a start scene just like the unknown CS_SPA.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--seed", "--seed needs a value"},
        {"--seed -3", "--seed"},
        {"--seed 12abc", "--seed"},
        {"--window 720", "--window"},
        {"--window 0x100", "--window"},
        {"--window 720x99999", "--window"},
        {"--window axb", "--window"},
        {"--safe-top -1", "--safe-top"},
        {"--safe-top 1280", "--safe-top"},
        {"--set novalue", "--set"},
        {"--set =x", "--set"},
        {"--server file:///etc/passwd", "--server"},
        {"--server http://", "--server"},
        {"--monkey 0", "--monkey"},
        {"--monkey many", "--monkey"},
        {"--content /no/such/folder", "--content"},
        {"--script /no/such/script.txt", "--script"},
        {"--demo", "--demo needs a value"},
        {"--demo bogus", "--demo needs engine, toolkit, skeletons or locks, got: bogus"},
        {"--start-scene CS_SPA", "--start-scene needs a scene name such as CS_MASK, got: CS_SPA"},
        {"--start-scene CS_NONE", "--start-scene"},
    };
    for (const Case& c : cases) {
        // The display flag stays true throughout, so the outcome depends on the line alone.
        RunnerOptions::Parsed parsed = RunnerOptions::parse(words(c.line), true);
        EXPECT_EQ(parsed.outcome, RunnerOptions::Outcome::Error) << c.line;
        // Searches within the message instead of comparing it whole, so short entries pin only the
        // option's name while the longer ones pin the wording.
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << c.line << ": " << parsed.error;
    }
}

// The folder after --check-content may be left out, so parse has to decide whether the next word
// belongs to it.
TEST(RunnerOptions, CheckContentTakesAnOptionalFolder) {
    TestTempDir dir;
    std::string pack = dir.path().string();
    struct Case {
        std::string line;
        std::string contentDir;
    };
    // With no folder given, --check-content keeps whatever is set already: the default, or the
    // folder from an earlier --content. In the last case the next word is another option, so it is
    // not taken as the folder.
    const Case cases[] = {
        {"--check-content", NUBO_DEFAULT_CONTENT_DIR},
        {"--check-content " + pack, pack},
        {"--content " + pack + " --check-content", pack},
        {"--check-content --headless", NUBO_DEFAULT_CONTENT_DIR},
    };
    for (const Case& c : cases) {
        RunnerOptions::Parsed parsed = RunnerOptions::parse(words(c.line), true);
        ASSERT_EQ(parsed.outcome, RunnerOptions::Outcome::Run) << c.line << ": " << parsed.error;
        EXPECT_TRUE(parsed.options.checkContent) << c.line;
        EXPECT_EQ(parsed.options.contentDir, c.contentDir) << c.line;
    }
    EXPECT_FALSE(RunnerOptions::parse({}, true).options.checkContent);
    // A following word that is not an option counts as the folder even when it does not exist, and
    // the error then names --check-content instead of --content.
    RunnerOptions::Parsed missing = RunnerOptions::parse(words("--check-content /no/such"), true);
    EXPECT_EQ(missing.outcome, RunnerOptions::Outcome::Error);
    EXPECT_NE(missing.error.find("--check-content is not a folder: /no/such"), std::string::npos)
        << missing.error;
}

// For --seed the 7 replaces the 3, while the two --set pairs are both kept.
TEST(RunnerOptions, ARepeatedOptionKeepsItsLastValueAndSetKeepsAll) {
    RunnerOptions::Parsed parsed =
        RunnerOptions::parse(words("--seed 3 --set a=1 --seed 7 --set b=2"), true);
    ASSERT_EQ(parsed.outcome, RunnerOptions::Outcome::Run) << parsed.error;
    EXPECT_EQ(parsed.options.seed, 7u);
    EXPECT_EQ(parsed.options.settings.size(), 2u);
    // Each --set takes exactly one word. After a=1 is consumed, b=2 stands where an option is
    // expected and is refused as unknown.
    RunnerOptions::Parsed stray = RunnerOptions::parse(words("--set a=1 b=2"), true);
    EXPECT_EQ(stray.outcome, RunnerOptions::Outcome::Error);
    EXPECT_EQ(stray.error, "unknown option: b=2");
}

// Help is honoured even when the bad value comes first, so parse must not settle on the error of
// --seed x before it has looked at the rest of the line. The last line covers the short form -h.
TEST(RunnerOptions, HelpAnywhereWinsOverABadValue) {
    for (const char* line : {"--seed x --help", "--help --seed x", "-h --window 0x0"}) {
        EXPECT_EQ(RunnerOptions::parse(words(line), true).outcome, RunnerOptions::Outcome::Help)
            << line;
    }
}

}  // namespace
}  // namespace nubo
