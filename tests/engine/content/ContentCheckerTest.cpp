/*
 * Checks the content checker, which compares what owners say they need with the files really
 * present and lists every mismatch. The fixture builds a small complete pack in a temporary
 * directory, and statement() describes needs that this pack meets. Two tests use it to check the
 * counts and the merging of owners. The table-driven test then makes one fault at a time, in the
 * pack or in the statement, and expects exactly the problems listed for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/MissingLookups.h"
#include "engine/content/ContentChecker.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "support/Stage.h"

namespace nubo {
namespace {

namespace fs = std::filesystem;

// The fault cases lean on these details: "start" has tag 4, "flat" has zero width and so counts as
// having no size, and "lid.png" is named only here, not in the statement.
const std::string kLayout = R"({"format": "nubo-layout", "version": 1,
  "root": {"type": "node", "name": "panel", "children": [
    {"type": "sprite", "name": "start", "tag": 4, "image": "pic.png"},
    {"type": "node", "name": "box", "children": [
      {"type": "node", "name": "flat", "size": [0, 40]},
      {"type": "sprite", "name": "lid", "image": "lid.png"}]}]}})";

// A small pack of real files: a picture, a layout built on pictures, a particle description
// and a sound from the sample pack, and a skeleton with its atlas and atlas image.
class Pack : public ::testing::Test {
protected:
    // Runs before each test, so a fault may delete or overwrite files without touching the next
    // test's pack.
    Pack() {
        create<Image>(8, 4)->saveToPNG(dir.file("pic.png"));
        create<Image>(6, 6)->saveToPNG(dir.file("lid.png"));
        create<Image>(340, 512)->saveToPNG(dir.file("chuang_tex.png"));
        dir.write("ui.csb", kLayout);
        for (const char* file :
             {"particle/xiaoxing.plist", "particle/xing_lizi.png", "sound/click_btn.mp3"}) {
            // The sources lie in different folders, but the copies all go flat into the pack, so
            // the statement can use bare file names.
            fs::copy_file(fs::path(NUBO_CONTENT_DIR) / file,
                          dir.path() / fs::path(file).filename());
        }
        for (const char* file : {"chuang_ske.json", "chuang_tex.json"}) {
            fs::copy_file(fs::path(NUBO_CONTENT_SOURCE_DIR) / "skeletons/dragonbone/chuang" / file,
                          dir.path() / file);
        }
        // Only the pack is looked in: a folder an earlier test left behind would answer for
        // the pack's broken files with good ones.
        FileUtils::getInstance().clearSearchPaths();
        // With the pack as the single search path, a file deleted by a test is really missing.
        FileUtils::getInstance().addSearchPath(dir.path().string());
        MissingLookups::clear();
    }
    ~Pack() override { FileUtils::getInstance().clearSearchPaths(); }

    // Returns a fresh copy of the needs, which a test may edit. "box/flat" is listed without a hit
    // test, as its zero width would otherwise be reported even for the complete pack.
    static ContentNeeds statement(const std::string& owner) {
        return {.owner = owner,
                .layouts = {{.file = "ui.csb",
                             .nodes = {{.path = "start", .tag = 4, .hitTested = true},
                                       {.path = "box/flat"},
                                       {.path = "box/lid", .hitTested = true}}}},
                .pictures = {"pic.png"},
                .particles = {"xiaoxing.plist"},
                .sounds = {"click_btn.mp3"},
                .skeletons = {{"chuang_ske.json", "chuang_tex.json"}}};
    }

    // Reduces a report to its texts so that a failed assertion can print them.
    static std::vector<std::string> problems(const ContentReport& report) {
        std::vector<std::string> texts;
        for (const ContentProblem& problem : report.problems) {
            texts.push_back(problem.what);
        }
        return texts;
    }

    TestTempDir dir;
    test::Stage stage;
};

TEST_F(Pack, CompletePackPasses) {
    ContentReport report = ContentChecker::check({statement("view")});
    EXPECT_TRUE(report.passed()) << testing::PrintToString(problems(report));
    // The statement names six files: a layout, a picture, a particle description, a sound and the
    // two skeleton files. The lid picture and the atlas image are reached through other files and
    // are not in this count.
    EXPECT_EQ(report.filesChecked, 6);
    EXPECT_EQ(report.nodesChecked, 3);
}

TEST_F(Pack, FileNamedByTwoOwnersIsCheckedOnceAndNamesBoth) {
    fs::remove(dir.file("pic.png"));
    ContentReport report = ContentChecker::check({statement("first"), statement("second")});
    // Both statements name the same six files, so the count does not double.
    EXPECT_EQ(report.filesChecked, 6);
    ASSERT_FALSE(report.passed());
    // One deleted picture also affects the layout that shows it. Whatever problems follow, each
    // has to carry both owners, in the order the statements were passed.
    for (const ContentProblem& problem : report.problems) {
        EXPECT_EQ(problem.owners, (std::vector<std::string>{"first", "second"})) << problem.what;
    }
}

// One fault made in the pack or asked for by the statement, and the problems it gives: a
// sprite whose picture cannot be shown has no size, so a hit-tested one is listed as well.
struct Fault {
    const char* name;
    // Gets the test's own directory and statement, and changes one of them before the check runs.
    std::function<void(const TestTempDir&, ContentNeeds&)> make;
    // Pieces of the expected texts, in the order the checker reports them.
    std::vector<const char*> problems;
};

// gtest finds this through the namespace of Fault and prints the name in failure texts; without it
// the struct would appear as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

// Overwrites the file but leaves it in place, so the lookup succeeds and the fault shows only when
// the content is read.
void garble(const TestTempDir& dir, const char* file) {
    dir.write(file, "not what it claims to be");
}

const Fault kFaults[] = {
    {"MissingPicture",
     [](const TestTempDir&, ContentNeeds& n) { n.pictures.push_back("gone.png"); },
     {R"(missing picture "gone.png")"}},
    {"UndecodablePicture",
     [](const TestTempDir& d, ContentNeeds&) { garble(d, "pic.png"); },
     {R"(picture "pic.png" does not decode)",
      R"(node "start" of layout "ui.csb" is hit-tested but has no size)"}},
    {"MissingSound",
     [](const TestTempDir& d, ContentNeeds&) { fs::remove(d.file("click_btn.mp3")); },
     {R"(missing sound "click_btn.mp3")"}},
    {"NotASound",
     [](const TestTempDir& d, ContentNeeds&) { garble(d, "click_btn.mp3"); },
     {R"(sound "click_btn.mp3" is not MP3, WAV or Ogg data)"}},
    {"UnparsableParticle",
     [](const TestTempDir& d, ContentNeeds&) { garble(d, "xiaoxing.plist"); },
     {R"(particle "xiaoxing.plist" does not parse)"}},
    {"UnparsableLayout",
     [](const TestTempDir& d, ContentNeeds&) { garble(d, "ui.csb"); },
     {R"(layout "ui.csb" does not parse)"}},
    {"LayoutPictureMissing",
     [](const TestTempDir& d, ContentNeeds&) { fs::remove(d.file("lid.png")); },
     {R"(layout "ui.csb" names missing file lid.png)",
      R"(node "box/lid" of layout "ui.csb" is hit-tested but has no size)"}},
    {"MissingNode",
     [](const TestTempDir&, ContentNeeds& n) {
         // The parent "box" exists, so only the last part of the path fails to match.
         n.layouts[0].nodes.push_back({.path = "box/gone"});
     },
     {R"(layout "ui.csb" has no node "box/gone")"}},
    {"WrongTag",
     [](const TestTempDir&, ContentNeeds& n) { n.layouts[0].nodes[0].tag = 5; },
     {R"(node "start" of layout "ui.csb" has tag 4, not 5)"}},
    {"HitTestedWithoutSize",
     [](const TestTempDir&, ContentNeeds& n) { n.layouts[0].nodes[1].hitTested = true; },
     {R"(node "box/flat" of layout "ui.csb" is hit-tested but has no size)"}},
    {"UnparsableSkeleton",
     [](const TestTempDir& d, ContentNeeds&) { garble(d, "chuang_ske.json"); },
     {R"(skeleton "chuang_ske.json" does not parse)"}},
    {"AtlasImageMissing",
     [](const TestTempDir& d, ContentNeeds&) { fs::remove(d.file("chuang_tex.png")); },
     {"missing atlas image"}},
};

// Pack already derives from testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PackFault : public Pack, public ::testing::WithParamInterface<Fault> {};

TEST_P(PackFault, IsListedWithWhatItBreaks) {
    const Fault& fault = GetParam();
    // A local copy, so the edits made by one fault do not reach the other cases.
    ContentNeeds needs = statement("view");
    fault.make(dir, needs);
    ContentReport report = ContentChecker::check({needs});
    // The counts must agree before the loop, which indexes both lists together. An extra problem
    // fails the test as much as a missing one.
    ASSERT_EQ(report.problems.size(), fault.problems.size())
        << testing::PrintToString(problems(report));
    for (std::size_t i = 0; i < fault.problems.size(); ++i) {
        // A substring is enough, because some expected texts, such as "missing atlas image", give
        // only part of the message.
        EXPECT_NE(report.problems[i].what.find(fault.problems[i]), std::string::npos)
            << report.problems[i].what;
        EXPECT_EQ(report.problems[i].owners, std::vector<std::string>{"view"});
    }
}

INSTANTIATE_TEST_SUITE_P(ContentChecker, PackFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             // Names each case after its fault instead of its index in the table,
                             // so the names must stay unique.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace nubo
