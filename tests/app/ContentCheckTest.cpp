/*
 * Tests the content check from outside, by running the built program on a pack and reading its
 * exit status and printed lines. One test uses the sample pack as it is; the others copy it to a
 * temporary folder, remove or damage three files' worth of data there, and compare the problem
 * lines with what was done. The sample pack itself is only read, so the tests do not disturb each
 * other.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/ContentCheck.h"
#include "engine/platform/TestTempDir.h"

namespace nubo {
namespace {

namespace fs = std::filesystem;

// The status stays -1 when the program could not be started or did not exit by itself, which
// matches no real exit status.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs `nubo --check-content DIR` as a separate process, as an artist would.
ProgramRun checkContent(const std::string& dir) {
    // The quotes keep a path with spaces in one piece, though a path containing a single quote
    // would break the command. Error output is dropped, so only standard output is examined.
    std::string command =
        std::string("'") + NUBO_PROGRAM + "' --check-content '" + dir + "' 2>/dev/null";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    // A line longer than the buffer arrives in several pieces, which appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        run.output += buffer;
    }
    // pclose waits for the program to end and returns a wait status, from which the exit code has
    // to be extracted.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Problems are recognised by their indent of two spaces; other lines, such as the summary, are
// left out.
std::vector<std::string> problemLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("  ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Takes every node named `name` out of a layout file, with its children.
bool removeLayoutNode(const fs::path& file, const std::string& name) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document doc;
    if (doc.Parse(text.c_str()).HasParseError() || !doc.HasMember("root")) {
        return false;
    }
    bool removed = false;
    // A std::function because the lambda calls itself for each level of the tree. The root is
    // never removed, since only children are compared with the name.
    std::function<void(rapidjson::Value&)> prune = [&](rapidjson::Value& node) {
        if (!node.HasMember("children")) {
            return;
        }
        rapidjson::Value& children = node["children"];
        for (auto child = children.Begin(); child != children.End();) {
            if (child->HasMember("name") && (*child)["name"] == name.c_str()) {
                // Erase returns the position of the following child, so the loop must not advance
                // as well or it would skip one.
                child = children.Erase(child);
                removed = true;
            } else {
                prune(*child++);
            }
        }
    };
    prune(doc["root"]);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(file) << out.GetString();
    // False when no node had the name, which lets a test stop instead of checking an unchanged
    // layout.
    return removed;
}

TEST(ContentCheck, SamplePackPasses) {
    ProgramRun run = checkContent(NUBO_CONTENT_DIR);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("passes"), std::string::npos) << run.output;
    EXPECT_TRUE(problemLines(run.output).empty()) << run.output;
}

// A layout node, a picture and a sound taken out of a copy of the sample pack are exactly what
// the check lists, each with the view that needs it.
TEST(ContentCheck, CopyWithThreeThingsRemovedNamesExactlyThose) {
    TestTempDir dir;
    fs::path pack = dir.path() / "pack";
    fs::copy(NUBO_CONTENT_DIR, pack, fs::copy_options::recursive);
    fs::remove(pack / "common/logo.png");
    fs::remove(pack / "sound/lingling.mp3");
    ASSERT_TRUE(removeLayoutNode(pack / "demo/shelf.csb", "penwu"));
    ProgramRun run = checkContent(pack.string());
    EXPECT_EQ(run.status, ContentCheck::kFailedStatus) << run.output;
    std::vector<std::string> expected = {
        R"(  missing picture "logo.png" (LogoView))",
        R"(  missing sound "lingling.mp3" (NuboButtonLayer, TrophyView, TrophyOpenView, NuboLockManager))",
        R"(  layout "demo/shelf.csb" has no node "tool/tool2/penwu" (ToolkitDemoShelf))",
    };
    std::vector<std::string> found = problemLines(run.output);
    // Both lists are sorted, so the order of the report does not matter, but a missing, extra or
    // differently worded line fails the comparison.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << run.output;
    EXPECT_NE(run.output.find("3 problems"), std::string::npos) << run.output;
}

// Data that is there but does not read: a picture cut in half, a particle description and a
// layout that do not parse. Each is named as broken, not passed as present.
TEST(ContentCheck, CopyWithThreeFilesDamagedNamesExactlyThose) {
    TestTempDir dir;
    fs::path pack = dir.path() / "pack";
    fs::copy(NUBO_CONTENT_DIR, pack, fs::copy_options::recursive);
    fs::path picture = pack / "common/logo.png";
    std::string bytes(fs::file_size(picture), '\0');
    std::ifstream(picture, std::ios::binary).read(bytes.data(), static_cast<long>(bytes.size()));
    // The first half keeps the start of the picture file, so it still exists and opens but ends
    // early: 1001 bytes would become 500.
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    // Both texts break off in the middle of a structure, so the files are present but no parser
    // can finish them.
    std::ofstream(pack / "particle/xiaoxing.plist", std::ios::trunc) << "<plist><dict><key>";
    std::ofstream(pack / "demo/shelf.csb", std::ios::trunc) << "{\"format\": ";

    ProgramRun run = checkContent(pack.string());
    EXPECT_EQ(run.status, ContentCheck::kFailedStatus) << run.output;
    std::vector<std::string> found = problemLines(run.output);
    // Only the beginning of each line is compared, which leaves open what the report adds after
    // it.
    for (const char* expected : {R"(  picture "logo.png" does not decode)",
                                 R"(  particle "xiaoxing.plist" does not parse)",
                                 R"(  layout "demo/shelf.csb" does not parse)"}) {
        EXPECT_TRUE(
            std::any_of(found.begin(), found.end(),
                        [&](const std::string& line) { return line.starts_with(expected); }))
            << expected << "\n"
            << run.output;
    }
}

}  // namespace
}  // namespace nubo
