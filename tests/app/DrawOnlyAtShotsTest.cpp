#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/platform/TestTempDir.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/MoreGamesView.h"

namespace nubo {
namespace {

struct ScriptRun {
    std::string name;
    std::string script;
    RunnerOptions::Demo demo;
};

void PrintTo(const ScriptRun& run, std::ostream* out) {
    *out << run.name;
}

using Shots = std::map<std::string, std::string>;

// Where a PNG file says how its pixels are laid out: after the signature and the header's
// length, type, width, height and bit depth.
constexpr std::size_t kColourTypeAt = 25;
constexpr char kColourRgb = 2;

Shots readShots(const std::filesystem::path& folder) {
    Shots shots;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        shots[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return shots;
}

// Drawing changes nothing in the game, so a headless run that draws only at its shots takes
// the same pictures, byte for byte, as one that draws every frame. Nothing drawn over the
// window's opaque black makes it translucent, so every shot is an RGB picture.
class DrawOnlyAtShots : public ::testing::TestWithParam<ScriptRun> {
protected:
    Shots run(bool drawEveryFrame) {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        AppManager::getInstance()->reset();
        MoreGamesView::resetIconCounter();
        Log::clearHistory();
        const std::string name = drawEveryFrame ? "every" : "shots";
        RunnerOptions options;
        options.contentDir = NUBO_CONTENT_DIR;
        options.dataDir = dir_.file(name + "-data");
        options.shots = dir_.file(name);
        options.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/" + GetParam().script;
        options.demo = GetParam().demo;
        options.headless = true;
        options.strict = true;
        options.settings = {{"yinsi_agree", "true"}};
        // Promotion pictures come over real sockets at real-time speed, so when they show
        // would depend on how fast frames run; a server that refuses keeps both runs alike.
        options.server = "http://127.0.0.1:9/";
        int status = RunSession::kFailedStatus;
        {
            RunSession session(options);
            if (session.start(drawEveryFrame)) {
                status = HeadlessRunner::run(session);
            }
        }
        SettingsStore::getInstance().close();
        EXPECT_EQ(status, RunSession::kPassedStatus) << name;
        return readShots(options.shots);
    }

    TestTempDir dir_;
};

TEST_P(DrawOnlyAtShots, TakesTheSameShotsAsDrawingEveryFrame) {
    Shots everyFrame = run(true);
    Shots onlyAtShots = run(false);
    ASSERT_FALSE(everyFrame.empty());
    ASSERT_EQ(everyFrame.size(), onlyAtShots.size());
    for (const auto& [file, bytes] : everyFrame) {
        ASSERT_TRUE(onlyAtShots.contains(file)) << file;
        EXPECT_TRUE(onlyAtShots[file] == bytes) << file << " differs";
        ASSERT_GT(bytes.size(), kColourTypeAt) << file;
        EXPECT_EQ(bytes[kColourTypeAt], kColourRgb) << file << " has alpha";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DrawOnlyAtShots,
    ::testing::Values(ScriptRun{"Launch", "launch.txt", RunnerOptions::Demo::None},
                      ScriptRun{"Toolkit", "toolkit.txt", RunnerOptions::Demo::Toolkit}),
    [](const ::testing::TestParamInfo<ScriptRun>& info) { return info.param.name; });

}  // namespace
}  // namespace nubo
