#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/LoopbackHttpServer.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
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

// A server that takes its time, as one far away does; icons are the sample pack's picture.
class SlowPromoServer {
public:
    static constexpr int kListMilliseconds = 150;
    static constexpr int kIconMilliseconds = 40;

    SlowPromoServer() {
        std::ifstream in(std::string(NUBO_SERVER_DATA_DIR) + "/icons/babycare.png",
                         std::ios::binary);
        icon_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        server_.routes().Get(
            "/port/api/appList", [this](const httplib::Request& req, httplib::Response& res) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kListMilliseconds));
                const std::string type = req.get_param_value("type");
                res.set_content(R"({"data":{"apps":[{"app_name":"App)" + type +
                                    R"(","app_link":"id=slow.app)" + type + R"(","app_image":")" +
                                    server_.baseUrl() + "/icon/" + type + R"("}]}})",
                                "application/json");
            });
        server_.routes().Get(
            R"(/icon/(\d+))", [this](const httplib::Request&, httplib::Response& res) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kIconMilliseconds));
                res.set_content(icon_, "image/png");
            });
        EXPECT_TRUE(server_.start());
    }
    std::string baseUrl() const { return server_.baseUrl(); }

private:
    std::string icon_;
    LoopbackHttpServer server_;
};

// Headless frames take far less than the server does; still every answer arrives in the frame
// after its request, so a script can expect the lists and icons at a fixed game time, and two
// runs log the same lines.
TEST_F(GameLaunch, HeadlessRunsSeeTheNetworkAtTheSameGameTimeEveryRun) {
    SlowPromoServer server;
    options_.settings = {{"yinsi_agree", "true"}};
    options_.server = server.baseUrl();
    std::vector<std::vector<std::string>> logs;
    for (int runs = 0; runs < 2; ++runs) {
        SetUp();
        EXPECT_EQ(run("wait 0.05\n"
                      "expect state ISAPPQUEST true\n"
                      "wait 0.2\n"
                      "expect log http png success\n"),
                  RunSession::kPassedStatus);
        logs.push_back(Log::history());
    }
    EXPECT_EQ(logs[0], logs[1]);
}

TEST_F(GameLaunch, FirstLaunchStaysOutOfTheLogoScene) {
    EXPECT_EQ(run("wait 1\nexpect scene CS_NONE\n"), RunSession::kPassedStatus);
}

// content/scripts/frontdoor.txt from a fresh data folder: consent, agree, logo, home, map.
TEST_F(GameLaunch, FrontDoorScriptReachesTheMapWithEveryStepInItsOwnColour) {
    options_.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/frontdoor.txt";
    options_.shots = dir_.file("shots");
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();

    RefPtr<Image> map = create<Image>(dir_.file("shots/map.png"));
    ASSERT_TRUE(map);
    auto pixel = [&](int x, int y) { return map->pixelAt(x, map->height() - 1 - y); };
    // Inside the rims of step 1's button (light blue) and step 2's (orange), not grey.
    Color4B spa = pixel(180, 231);
    EXPECT_GT(spa.b, 200);
    EXPECT_LT(spa.r, 160);
    Color4B basket = pixel(519, 364);
    EXPECT_GT(basket.r, 220);
    EXPECT_LT(basket.b, 130);
}

}  // namespace
}  // namespace nubo
