/*
 * Checks the sound manager's list of running loops against what the stage's audio reports as
 * playing. Loops are recorded in the order they start and stopped by file name, and the sound
 * switch clears them and mutes the music.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "game/frame/NuboSoundManager.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

class SoundManager : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"shower.mp3", "dryer.mp3", "click_btn.mp3"}) {
            stage.addContentFile(name);
        }
    }
    std::size_t playing() const { return stage.audio().playingEffects().size(); }

    // Declared before the manager reference, so the stage is set up first.
    test::GameStage stage;
    NuboSoundManager& sound = NuboSoundManager::getInstance();
};

TEST_F(SoundManager, StopByNameStopsTheOldestOfTwins) {
    sound.onPlayLoopEffect("shower.mp3");
    // Both showers share a file name, so the id is what shows which of the two was stopped.
    unsigned int first = sound.getLoopEffects().front().id;
    sound.onPlayLoopEffect("dryer.mp3");
    sound.onPlayLoopEffect("shower.mp3");
    sound.onStopLoopEffect("shower.mp3");
    EXPECT_FALSE(stage.audio().isPlaying(first));
    ASSERT_EQ(sound.getLoopEffects().size(), 2u);
    EXPECT_EQ(sound.getLoopEffects()[0].file, "dryer.mp3");
    EXPECT_EQ(sound.getLoopEffects()[1].file, "shower.mp3");
    // A name that is not looping is ignored, leaving the dryer and the second shower.
    sound.onStopLoopEffect("nothing.mp3");
    EXPECT_EQ(playing(), 2u);
    sound.onStopAllEffect();
    EXPECT_EQ(playing(), 0u);
    EXPECT_TRUE(sound.getLoopEffects().empty());
}

TEST_F(SoundManager, SwitchOffSilencesAndRecordsNothing) {
    sound.onPlayLoopEffect("shower.mp3");
    sound.onStopSound();
    EXPECT_EQ(playing(), 0u);
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0);
    sound.onPlayLoopEffect("dryer.mp3");
    sound.onPlayEffect("click_btn.mp3");
    EXPECT_TRUE(sound.getLoopEffects().empty());
    EXPECT_EQ(playing(), 0u);
    // Asking for the music back must not override the switch; the volume returns to 1 only after
    // onPlaySound.
    sound.onPlayBgSoundAD();
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0) << "switch is off";
    sound.onPlaySound();
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1);
    EXPECT_EQ(playing(), 0u) << "loops stopped by the switch do not restart";
    sound.onStopBgSoundAD();
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0);
}

}  // namespace
}  // namespace nubo
