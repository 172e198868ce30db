/*
 * Exercises a whole headless run from options to exit status. Most tests fill in the fixture's
 * options, start a session on a temporary folder, let the headless runner play it to the end, and
 * then judge the returned status together with the log, the written pictures or the settings file;
 * a few step the session by hand instead. The log, the missing lookups, the settings store, the
 * file roots and the director are shared by the whole process, so the fixture resets or restores
 * what one test could pass on to the next. The last two tests check the monkey's generated script
 * without any session.
 */
#include "app/RunSession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/DemoScene.h"
#include "app/HeadlessRunner.h"
#include "app/Monkey.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/base/Random.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutReader.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "support/CaseNames.h"

namespace nubo {
namespace {

// Runs the program's headless loop on real folders, scripts and settings files, as
// `nubo --headless --content DIR --data DIR ...` does.
class RunSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two roots belong to the FileUtils singleton, so they are kept here for TearDown to
        // put back; otherwise later tests could go on looking in this test's temporary folder.
        savedContent_ = FileUtils::getInstance().getContentRoot();
        savedWritable_ = FileUtils::getInstance().getWritablePath();
        options_.contentDir = dir_.file("content");
        options_.dataDir = dir_.file("data");
        options_.headless = true;
        options_.demo = RunnerOptions::Demo::Engine;
        Log::clearHistory();
    }
    void TearDown() override {
        // Closed here because dir_ is destroyed only after TearDown, so the store lets go of its
        // file while the folder is still there.
        SettingsStore::getInstance().close();
        FileUtils::getInstance().setContentRoot(savedContent_);
        FileUtils::getInstance().setWritablePath(savedWritable_);
        // Strict tests expect exactly one missing lookup, so none may be left over from the test
        // before.
        MissingLookups::clear();
    }

    // Runs a script (given as text) to the end and returns the exit status.
    int runScript(const std::string& text) {
        // The file name and folder matter to the callers: failure messages begin with "test.txt:"
        // and the line number, and shots without a folder of their own land under scripts/.
        options_.script = dir_.write("scripts/test.txt", text);
        RunSession session(options_);
        if (!session.start(false)) {
            // A session that did not start has no frames to run; finish() still turns it into an
            // exit status, so callers compare one value in either case.
            return session.finish();
        }
        return HeadlessRunner::run(session);
    }

    TestTempDir dir_;
    RunnerOptions options_;
    std::string savedContent_;
    std::string savedWritable_;
};

TEST_F(RunSessionTest, ScriptedTapsAndDragsReachListenersAtTheirTargets) {
    options_.script = dir_.write("scripts/test.txt",
                                 "wait 0.1\n"
                                 "tap 100,200\n"
                                 "tap button\n"
                                 "drag 10,10 50,90 0.25\n");
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));

    std::vector<std::pair<TouchPhase, Vec2>> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.emplace_back(TouchPhase::Began, t->getLocation());
        // Claiming the touch is what makes the dispatcher send this listener the moves and the end
        // that follow. The touch still reaches the demo's button, as the tapped line checked at
        // the end shows.
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        seen.emplace_back(TouchPhase::Moved, t->getLocation());
    };
    listener->onTouchEnded = [&](Touch* t, Event*) {
        seen.emplace_back(TouchPhase::Ended, t->getLocation());
    };
    // At a fixed negative priority it hears every touch before the demo's own listeners.
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);

    EXPECT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus);

    Node* button =
        Director::getInstance().getRunningScene()->getChildByName(DemoScene::kButtonName);
    // "tap button" names a node, not a point, so the expected place is worked out from the node:
    // the middle of its own box, taken into world coordinates.
    Vec2 centre = button->convertToWorldSpace(
        Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    // Guards the fixed indexes below. Each tap gives two entries, so the first tap fills 0 and 1,
    // the second 2 and 3, and the drag begins at 4.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0], std::make_pair(TouchPhase::Began, Vec2(100, 200)));
    EXPECT_EQ(seen[1], std::make_pair(TouchPhase::Ended, Vec2(100, 200)));
    EXPECT_EQ(seen[2], std::make_pair(TouchPhase::Began, centre));
    EXPECT_EQ(seen[3], std::make_pair(TouchPhase::Ended, centre));
    EXPECT_EQ(seen[4], std::make_pair(TouchPhase::Began, Vec2(10, 10)));
    // A quarter-second drag at 60 frames a second moves over 15 frames, the last at the end.
    ASSERT_EQ(seen.size(), 5u + 15u + 1u);
    // Entries 5 to 19 are the 15 moves, so the last move is already at the drag's target and the
    // end at 20 repeats that point.
    EXPECT_EQ(seen[19], std::make_pair(TouchPhase::Moved, Vec2(50, 90)));
    EXPECT_EQ(seen[20], std::make_pair(TouchPhase::Ended, Vec2(50, 90)));
    EXPECT_TRUE(Log::contains(DemoScene::kButtonTappedLog));
}

TEST_F(RunSessionTest, PassingExpectationsGiveStatusZero) {
    EXPECT_EQ(runScript("expect visible flower\n"
                        "expect hidden no_such_node\n"
                        "tap button\n"
                        "expect log demo: button tapped\n"),
              RunSession::kPassedStatus);
    EXPECT_TRUE(Log::contains(RunSession::kPassedLog));
}

TEST_F(RunSessionTest, AFailingExpectationFailsTheRunAndSaysWhatItFound) {
    struct Case {
        const char* script;
        const char* found;
    };
    const Case cases[] = {
        {"wait 0.1\nexpect hidden flower\n",
         "test.txt:2: expect hidden flower: 'flower' is visible"},
        {"expect visible nothing_here\n",
         "test.txt:1: expect visible nothing_here: no node matches"},
        {"expect log never said\n", "no log line contains 'never said'; the last lines:"},
        {"tap missing/node\n", "test.txt:1: no node matches 'missing/node'"},
        {"expect scene home\n", "test.txt:1: unknown expectation 'scene'"},
        {"host banner-loaded\n", "test.txt:1: unknown host event 'banner-loaded'"},
        {"wait 1\nbogus\n", "test.txt:2: unknown command 'bogus'"},
    };
    for (const Case& c : cases) {
        // Without this, a message or the failed line from the case before could satisfy the checks
        // of this one.
        Log::clearHistory();
        EXPECT_EQ(runScript(c.script), RunSession::kFailedStatus) << c.script;
        EXPECT_TRUE(Log::contains(c.found)) << c.script << "\nlast line: " << Log::history().back();
        EXPECT_TRUE(Log::contains(RunSession::kFailedLog));
    }
}

TEST_F(RunSessionTest, HostEventsAndExpectationsComeFromTheHooks) {
    options_.script = dir_.write("scripts/test.txt",
                                 "host applist a,b,c\n"
                                 "expect state apps a,b,c\n");
    RunSession session(options_);
    std::string apps;
    // The hooks are added between building the session and starting it. The event's handler
    // receives the text after its name, here "a,b,c", and stores it for the expectation below to
    // compare.
    session.hooks().addHostEvent("applist", [&](const std::string& arg) { apps = arg; });
    session.hooks().addExpectation("state", [&](const ScriptCommand& command) {
        // The arguments exclude the expectation's own name: "expect state apps a,b,c" arrives as
        // "apps" and "a,b,c". The outcome pairs the verdict with the value actually held.
        return ScriptHooks::Outcome{command.args.size() == 2 && command.args[1] == apps, apps};
    });
    ASSERT_TRUE(session.start(false));
    EXPECT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus);
    EXPECT_EQ(apps, "a,b,c");
}

TEST_F(RunSessionTest, ShotWritesAPngOfTheSceneBesideTheScript) {
    ASSERT_EQ(runScript("wait 0.2\nshot out/first.png\n"), RunSession::kPassedStatus);
    // No shots folder is set, so the path in the script is taken from the script's own folder,
    // scripts/.
    RefPtr<Image> shot = nubo::create<Image>(dir_.file("scripts/out/first.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 720);
    EXPECT_EQ(shot->height(), 1280);
    // The bottom-left corner is the demo's opaque background, not the black of an empty frame.
    Color4B corner = shot->pixelAt(2, 1277);
    EXPECT_EQ(corner.a, 255);
    EXPECT_GT(corner.r, 150);
}

// Shots are written while the script goes on; one that cannot be written still fails the run,
// naming its own line, and the others are written and logged in the order they were taken.
TEST_F(RunSessionTest, AShotThatCannotBeWrittenFailsTheRunAtItsLine) {
    options_.shots = dir_.file("shots");
    // A plain file already has the name of the folder that blocked/b.png needs, so that folder
    // cannot be made and only the second shot fails.
    dir_.write("shots/blocked", "a file where the shot wants a folder");
    EXPECT_EQ(runScript("shot a.png\nwait 0.2\nshot blocked/b.png\nwait 0.2\nshot c.png\n"),
              RunSession::kFailedStatus);
    const std::vector<std::string>& lines = Log::history();
    // Gives the index of the first matching line, or the number of lines when none matches. A
    // missing failure line therefore stops at the ASSERT below, and a missing line for a.png
    // cannot count as coming before the failure.
    auto position = [&](const std::string& text) {
        return std::find_if(
                   lines.begin(), lines.end(),
                   [&](const std::string& line) { return line.find(text) != std::string::npos; }) -
               lines.begin();
    };
    const auto failure = position(":3: cannot write " + dir_.file("shots/blocked/b.png"));
    ASSERT_LT(failure, std::ssize(lines));
    EXPECT_LT(position("script: shot " + dir_.file("shots/a.png")), failure);
    EXPECT_TRUE(nubo::create<Image>(dir_.file("shots/a.png")));
}

TEST_F(RunSessionTest, ShotsGoIntoTheShotsFolderWhenGiven) {
    options_.shots = dir_.file("shots");
    // The picture takes the window's size, so a size unlike the default 720 by 1280 shows that the
    // option was followed.
    options_.window = Size(200, 300);
    ASSERT_EQ(runScript("shot a.png\n"), RunSession::kPassedStatus);
    RefPtr<Image> shot = nubo::create<Image>(dir_.file("shots/a.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 200);
    EXPECT_EQ(shot->height(), 300);
}

TEST_F(RunSessionTest, SetWritesTypedValuesIntoTheStoreFile) {
    options_.settings = {{"yinsi_agree", "true"},
                         {"muted", "false"},
                         {"coins", "-12"},
                         {"name", "Lily"},
                         {"big", "99999999999"}};
    {
        RunSession session(options_);
        ASSERT_TRUE(session.start(false));
    }
    // The session has ended with its scope above. The shared store is closed and a second one
    // opened on the same file, so the checks read what was written to disk and not values held in
    // memory.
    SettingsStore::getInstance().close();
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_.file("data/") + SettingsStore::kFileName));
    EXPECT_TRUE(store.getBoolForKey("yinsi_agree"));
    EXPECT_TRUE(store.hasKey("muted"));
    // The default is true, so a false answer can only come from the stored value.
    EXPECT_FALSE(store.getBoolForKey("muted", true));
    EXPECT_EQ(store.getIntegerForKey("coins"), -12);
    EXPECT_EQ(store.getStringForKey("name"), "Lily");
    // Too big for an integer, so it stays the text it was.
    EXPECT_EQ(store.getStringForKey("big"), "99999999999");
    // Booleans are integers in the store, strings are not.
    EXPECT_EQ(store.getIntegerForKey("yinsi_agree"), 1);
    // A key that holds text gives the caller's default when read as an integer.
    EXPECT_EQ(store.getIntegerForKey("name", 7), 7);
}

TEST_F(RunSessionTest, WithoutAScriptTheHeadlessRunEndsOnItsOwn) {
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    EXPECT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus);
    // Total time is a sum of many frame steps, so it may end a hair below the limit; the small
    // tolerance allows for that.
    EXPECT_GE(Director::getInstance().getTotalTime(), RunSession::kUnscriptedSeconds - 1e-3);
}

TEST_F(RunSessionTest, StrictModeFailsOnAMissingLookupAndListsIt) {
    options_.strict = true;
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    // The session is stepped by hand so that the lookup is reported in the middle of a run, after
    // start and before finish() counts what was missing.
    session.frame(HeadlessRunner::kFrameSeconds);
    MissingLookups::report(MissingLookups::Kind::File, "no_such_picture.png");
    EXPECT_EQ(session.finish(), RunSession::kFailedStatus);
    EXPECT_TRUE(Log::contains("strict: 1 missing lookups"));
    EXPECT_TRUE(Log::contains("no_such_picture.png"));
}

// Data that is there but cannot be read, loaded through the engine's own loaders during a strict
// run: each fails the run and is named.
struct UnreadableData {
    // Becomes the test's name through namedBy, so it has to be unique and hold only letters and
    // digits.
    const char* name;
    const char* file;
    std::string contents;
    // Returns true when the data loaded. Being a plain function pointer, it takes only lambdas
    // that capture nothing.
    bool (*load)(const std::string& path);
};

// The first bytes of a real PNG: its signature and the start of its header chunk.
constexpr char kCutPngBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0";
// The length is given because the bytes contain zeros: built from the pointer alone, the string
// would stop after the eight bytes of the signature. The one taken off is the literal's own
// closing zero.
const std::string kCutPng(kCutPngBytes, sizeof kCutPngBytes - 1);

// Copies kCutPng while it is initialised, so it must stay below it in this file. The layout case
// ignores the full path and asks by bare name, which is looked up under the content root the
// session has set.
const UnreadableData kUnreadable[] = {
    {"TruncatedPicture", "cut.png", kCutPng,
     [](const std::string& path) { return create<Image>(path) != nullptr; }},
    {"ParticleDescriptionThatIsNotXml", "broken.plist", "<plist><dict><key>",
     [](const std::string& path) { return create<ParticleConfig>(path) != nullptr; }},
    {"LayoutThatIsNotJson", "broken.csb", "{\"format\": ",
     [](const std::string&) { return LayoutReader::createNode("broken.csb") != nullptr; }},
};

// RunSessionTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StrictRunOnUnreadableData : public RunSessionTest,
                                  public ::testing::WithParamInterface<UnreadableData> {};

TEST_P(StrictRunOnUnreadableData, FailsTheRunNamingTheFile) {
    const UnreadableData& data = GetParam();
    options_.strict = true;
    // Written before the session starts, into the folder the session uses as its content root.
    std::string path = dir_.write(std::string("content/") + data.file, data.contents);
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    session.frame(HeadlessRunner::kFrameSeconds);
    EXPECT_FALSE(data.load(path));
    EXPECT_EQ(session.finish(), RunSession::kFailedStatus);
    EXPECT_TRUE(Log::contains("strict: 1 missing lookups"));
    const auto& lines = Log::history();
    // Both texts must be in the same line, so a file name logged for some other reason does not
    // count.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("unreadable file ") != std::string::npos &&
               line.find(data.file) != std::string::npos;
    }));
}

INSTANTIATE_TEST_SUITE_P(Cases, StrictRunOnUnreadableData, ::testing::ValuesIn(kUnreadable),
                         test::namedBy(&UnreadableData::name));

TEST_F(RunSessionTest, TheMonkeyPlaysItsEventsOnTheDemoSceneWithoutFailing) {
    options_.monkey = 200;
    // A fixed seed gives the same events on each run, so a failure can be repeated.
    options_.seed = 7;
    options_.shots = dir_.file("shots");
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    EXPECT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus);
    // The pauses alone add up to seconds of play; the events did run, not end at once.
    EXPECT_GT(Director::getInstance().getFrameCount(), 200u * 2u);
}

TEST(Monkey, TheSameSeedMakesTheSameEvents) {
    // Seeds the shared generator, then flattens the script into one string of each command's kind
    // and its two targets, so that two scripts can be compared as text.
    auto play = [](unsigned int seed) {
        Random::seed(seed);
        std::string text;
        Script script = Monkey::generate(50, Size(720, 1280));
        for (const ScriptCommand& c : script.commands()) {
            text += std::to_string(static_cast<int>(c.kind)) + c.from.text + c.to.text + ";";
        }
        return text;
    };
    EXPECT_EQ(play(3), play(3));
    EXPECT_NE(play(3), play(4));
}

TEST(Monkey, EventsStayInsideTheWindow) {
    // The checks should hold for any seed; a fixed one keeps the counts of each kind the same from
    // run to run.
    Random::seed(11);
    Script script = Monkey::generate(300, Size(100, 50));
    int kinds[3] = {};
    for (const ScriptCommand& c : script.commands()) {
        for (const ScriptTarget* t : {&c.from, &c.to}) {
            // A target need not hold a point, as with a key press, so only those that do are
            // checked. The far edges are outside: for a width of 100, x must stay below 100.
            if (t->point) {
                EXPECT_GE(t->point->x, 0);
                EXPECT_LT(t->point->x, 100);
                EXPECT_GE(t->point->y, 0);
                EXPECT_LT(t->point->y, 50);
            }
        }
        if (c.kind == ScriptCommand::Kind::Tap)
            ++kinds[0];
        if (c.kind == ScriptCommand::Kind::Drag)
            ++kinds[1];
        if (c.kind == ScriptCommand::Kind::Key)
            ++kinds[2];
    }
    // Pauses between events are commands too but are not counted, so the sum shows that each of
    // the 300 events asked for became one tap, drag or key press.
    EXPECT_EQ(kinds[0] + kinds[1] + kinds[2], 300);
    EXPECT_GT(kinds[0], 0);
    EXPECT_GT(kinds[1], 0);
    EXPECT_GT(kinds[2], 0);
}

}  // namespace
}  // namespace nubo
