#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "support/ScriptRunTest.h"

namespace nubo {
namespace {

// The trophy scripts, strict and headless on the built sample content; a restart is a second
// run from a fresh launch state on the same data folder, the way a player closes the game and
// starts it again.
class TrophyScript : public test::ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        options_.settings = {{"yinsi_agree", "true"}};
    }

    int play() {
        RunSession session(options_);
        if (!session.start(false)) {
            return -1;
        }
        int status = HeadlessRunner::run(session);
        SettingsStore::getInstance().close();
        return status;
    }
    // Starts the program again with the restart script on the data folder of the last run.
    int playRestart() {
        options_ = {};
        SetUp();
        useScript("trophy_restart.txt");
        return play();
    }
    static std::string scriptFile(const char* name) {
        return std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/" + name;
    }

    // How many pixels round a window point (y up) match.
    int pixelsAround(const std::string& shot, int x, int y,
                     const std::function<bool(Color4B)>& matches) const {
        RefPtr<Image> image = create<Image>(dir_.file("shots/" + shot));
        if (!image) {
            ADD_FAILURE() << "no shot " << shot;
            return 0;
        }
        int found = 0;
        for (int dy = -20; dy <= 20; ++dy) {
            for (int dx = -20; dx <= 20; ++dx) {
                found += matches(image->pixelAt(x + dx, image->height() - 1 - (y + dy)));
            }
        }
        return found;
    }
    // The first trophy's gold.
    int goldAround(const std::string& shot, int x, int y) const {
        return pixelsAround(
            shot, x, y, [](Color4B c) { return c.r > 240 && c.g > 190 && c.g < 225 && c.b < 100; });
    }
    // The lock badge's amber.
    int badgeAround(const std::string& shot, int x, int y) const {
        return pixelsAround(
            shot, x, y, [](Color4B c) { return c.r > 240 && c.g > 160 && c.g < 200 && c.b < 40; });
    }

    // Trophy 1's silhouette on the 720 x 1280 window: its design place (170, 800) scaled by
    // the small scale 720 / 680, the room centred, the scene lifted by the 65-point banner.
    static constexpr int kShelfX = 180;
    static constexpr int kShelfY = 1010;
    static constexpr int kGoldPixels = 300;
    // Dress 3 of the lock demo's list before it scrolls, and how much of its badge shows.
    static constexpr int kDress3X = 360;
    static constexpr int kDress3Y = 575;
    static constexpr int kBadgePixels = 400;
};

TEST_F(TrophyScript, ATrophyPlacedFromTheMapsCupIsStillOnItsShelfAfterARestart) {
    useScript("trophy.txt");
    options_.settings.emplace_back("trophy1_open", "1");
    options_.settings.emplace_back("trophy2_open", "1");
    ASSERT_EQ(play(), RunSession::kPassedStatus) << "last line: " << Log::history().back();
    EXPECT_LT(goldAround("trophy_room.png", kShelfX, kShelfY), kGoldPixels)
        << "the trophy drifts somewhere in the room before it is placed";
    EXPECT_GT(goldAround("trophy_settled.png", kShelfX, kShelfY), kGoldPixels);

    ASSERT_EQ(playRestart(), RunSession::kPassedStatus) << "last line: " << Log::history().back();
    EXPECT_GT(goldAround("trophy_after_restart.png", kShelfX, kShelfY), kGoldPixels);
}

// The spa script and the trophy script joined into one run from the step map.
TEST_F(TrophyScript, FinishingTheSpaCelebratesTheFirstTrophyWhichStaysPlacedAfterARestart) {
    options_.script = dir_.file("spa_trophy.txt");
    {
        std::ofstream joined(options_.script);
        joined << std::ifstream(scriptFile("spa.txt")).rdbuf() << "\n"
               << std::ifstream(scriptFile("trophy_earned.txt")).rdbuf();
    }
    options_.startScene = "CS_MAP";
    ASSERT_EQ(play(), RunSession::kPassedStatus) << "last line: " << Log::history().back();
    EXPECT_GT(goldAround("trophy_celebration.png", 360, 640), kGoldPixels);
    EXPECT_LT(goldAround("trophy_earned_room.png", kShelfX, kShelfY), kGoldPixels);
    EXPECT_GT(goldAround("trophy_earned_placed.png", kShelfX, kShelfY), kGoldPixels);

    ASSERT_EQ(playRestart(), RunSession::kPassedStatus) << "last line: " << Log::history().back();
    EXPECT_GT(goldAround("trophy_after_restart.png", kShelfX, kShelfY), kGoldPixels);
}

TEST_F(TrophyScript, AnInterstitialAndAWatchedVideoTakeTheirDressesBadgesOff) {
    useScript("trophy_locks.txt");
    options_.demo = RunnerOptions::Demo::Locks;
    ASSERT_EQ(play(), RunSession::kPassedStatus) << "last line: " << Log::history().back();
    EXPECT_GT(badgeAround("locks_list.png", kDress3X, kDress3Y), kBadgePixels);
    EXPECT_EQ(badgeAround("locks_unlocked3.png", kDress3X, kDress3Y), 0);
}

}  // namespace
}  // namespace nubo
