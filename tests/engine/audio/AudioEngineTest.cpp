/*
 * Checks which calls the audio engine passes on to its backend, with file names turned into full
 * paths, and which ones it holds back. The fixture writes three small files to a temporary
 * directory, makes that the content root and gives the engine a backend that records calls instead
 * of playing. Tests call the engine and then read the recorder's list. The engine and the file
 * lookup are shared singletons, so the old paths are saved before they are changed and put back
 * afterwards.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/MissingLookups.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"

namespace nubo {
namespace {

using Kind = RecordingAudioBackend::Call::Kind;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = files().getSearchPaths();
        savedRoot_ = files().getContentRoot();
        shower_ = dir_.write("sound/shower.mp3", "not decoded by the recorder");
        click_ = dir_.write("sound/click.mp3", "x");
        music_ = dir_.write("sound/bg.mp3", "x");
        files().setContentRoot(dir_.path().string());
        files().setSearchPaths({"sound"});
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The engine takes over ownership in the next step, so the plain pointer is taken before
        // the move. It is good until TearDown sets another backend.
        recorder_ = backend.get();
        audio().setBackend(std::move(backend));
        // Clearing after the backend is installed drops anything recorded during the switch, so
        // call 0 is the first one a test makes.
        recorder_->clearCalls();
        MissingLookups::clear();
    }
    void TearDown() override {
        audio().setBackend(std::make_unique<RecordingAudioBackend>());
        files().setSearchPaths(savedPaths_);
        files().setContentRoot(savedRoot_);
        MissingLookups::clear();
    }
    static FileUtils& files() { return FileUtils::getInstance(); }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    TestTempDir dir_;
    std::vector<std::string> savedPaths_;
    std::string savedRoot_;
    std::string shower_, click_, music_;
    RecordingAudioBackend* recorder_ = nullptr;
};

TEST_F(AudioEngineTest, EffectsPlayUntilStoppedOrAllStopped) {
    unsigned int shower = audio().playEffect("shower.mp3", true);
    unsigned int click = audio().playEffect("click.mp3");
    unsigned int second = audio().playEffect("click.mp3");
    ASSERT_NE(shower, 0u);
    // A set drops duplicates, so a size of 3 proves the ids differ, even for two plays of the same
    // file.
    EXPECT_EQ((std::set<unsigned int>{shower, click, second}).size(), 3u);
    EXPECT_EQ(recorder_->playingEffects().size(), 3u);

    audio().stopEffect(shower);
    EXPECT_FALSE(recorder_->isPlaying(shower));
    EXPECT_TRUE(recorder_->isPlaying(click));
    audio().stopAllEffects();
    EXPECT_TRUE(recorder_->playingEffects().empty());

    const auto& calls = recorder_->calls();
    // Three plays, one stop and one stop-all make five: stopping everything is a single backend
    // call, not one for each effect still playing.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::PlayEffect);
    EXPECT_EQ(calls[0].file, shower_);
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[1].file, click_);
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[3].kind, Kind::StopEffect);
    EXPECT_EQ(calls[3].id, shower);
    EXPECT_EQ(calls[4].kind, Kind::StopAllEffects);
}

TEST_F(AudioEngineTest, MissingFilesPlayNothingAndAreReportedOnce) {
    EXPECT_EQ(audio().playEffect("gone.mp3"), 0u);
    EXPECT_EQ(audio().playEffect("gone.mp3", true), 0u);
    audio().preloadEffect("gone.mp3");
    audio().playBackgroundMusic("gone_bg.mp3", true);
    // Since 0 is the id returned when nothing plays, stopping it must be harmless and must not
    // reach the backend.
    audio().stopEffect(0);

    EXPECT_TRUE(recorder_->calls().empty());
    // gone.mp3 is asked for three times, twice to play and once to preload, yet is listed once.
    EXPECT_EQ(MissingLookups::all(),
              (std::vector<std::string>{"file gone.mp3", "file gone_bg.mp3"}));
}

TEST_F(AudioEngineTest, PreloadAndMusicReachTheBackendWithFullPaths) {
    audio().preloadEffect("click.mp3");
    audio().playBackgroundMusic("bg.mp3", true);
    EXPECT_EQ(recorder_->currentMusic(), music_);
    audio().stopBackgroundMusic();
    // An empty name is how the recorder says that no music is playing.
    EXPECT_EQ(recorder_->currentMusic(), "");

    const auto& calls = recorder_->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Kind::PreloadEffect);
    EXPECT_EQ(calls[0].file, click_);
    EXPECT_EQ(calls[1].kind, Kind::PlayMusic);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].kind, Kind::StopMusic);
}

TEST_F(AudioEngineTest, MusicVolumeIsClampedAndNanIgnored) {
    struct Case {
        float set;
        float expected;
    };
    // The order matters, because the engine keeps its volume between cases: NaN expects 1.0 since
    // that is what 2.5 was clamped to just before.
    const Case cases[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {2.5f, 1.0f}, {std::nanf(""), 1.0f}};
    for (const Case& c : cases) {
        audio().setBackgroundMusicVolume(c.set);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.expected) << c.set;
    }
    const auto& calls = recorder_->calls();
    // Four settings give three calls, as the NaN one is not passed on. The last call therefore
    // carries the clamped 1.0.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls.back().volume, 1.0f);
}

}  // namespace
}  // namespace nubo
