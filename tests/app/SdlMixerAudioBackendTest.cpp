/*
 * Plays generated WAV files through the SDL_mixer backend and asks it what is sounding. Effects
 * are followed by the number that playEffect returns, where 0 stands for nothing played, and music
 * is tracked separately with its own volume. The fixture selects the audio driver before it opens
 * the backend and skips the tests if opening fails.
 */
#include "app/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/TestTempDir.h"

namespace nubo {
namespace {

// A mono 16-bit PCM WAV file of a sine tone.
std::string writeTone(const TestTempDir& dir, const std::string& name, int samples) {
    std::string path = dir.file(name);
    std::ofstream out(path, std::ios::binary);
    // Writes the number's bytes as they lie in memory. WAV fields are little-endian, so this
    // relies on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes for each 16-bit mono sample, so 2205 samples give 4410 bytes.
    std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
    out << "RIFF";
    // The RIFF size counts all that follows it: 4 bytes for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    for (int i = 0; i < samples; ++i) {
        // Goes through a signed type first, because converting a negative floating-point value
        // straight to an unsigned type is undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    }
    return path;
}

// Plays through SDL's dummy audio driver, which consumes sound like a real device without
// needing one.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before open(), since SDL picks its driver when audio is initialised; the final
        // 1 overrides a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend_ = SdlMixerAudioBackend::open();
        if (!backend_) {
            GTEST_SKIP() << "SDL_mixer could not open the dummy audio driver";
        }
    }

    // Declared before the backend and therefore destroyed after it, so the sound files outlast the
    // player using them.
    TestTempDir dir_;
    std::unique_ptr<SdlMixerAudioBackend> backend_;
};

TEST_F(SdlMixerAudioBackendTest, LoopedEffectsPlayUntilStoppedOneByOne) {
    // At 22050 samples a second this tone lasts a tenth of a second, so it is looped to keep
    // sounding.
    std::string tone = writeTone(dir_, "tone.wav", 2205);
    unsigned int first = backend_->playEffect(tone, true);
    unsigned int second = backend_->playEffect(tone, true);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(backend_->isPlaying(first));
    EXPECT_TRUE(backend_->isPlaying(second));

    backend_->stopEffect(first);
    EXPECT_FALSE(backend_->isPlaying(first));
    EXPECT_TRUE(backend_->isPlaying(second));

    backend_->stopAllEffects();
    EXPECT_FALSE(backend_->isPlaying(second));
}

TEST_F(SdlMixerAudioBackendTest, AnUndecodableFileIsLoggedAndPlaysNothing) {
    std::string broken = dir_.write("broken.wav", "not a sound");
    Log::clearHistory();
    EXPECT_EQ(backend_->playEffect(broken, false), 0u);
    EXPECT_TRUE(Log::contains("audio: cannot decode"));
    EXPECT_FALSE(backend_->isPlaying(0));
}

TEST_F(SdlMixerAudioBackendTest, MusicLoopsAtTheVolumeSetAndStops) {
    std::string tone = writeTone(dir_, "music.wav", 22050);
    backend_->setBackgroundMusicVolume(0.5f);
    backend_->playBackgroundMusic(tone, true);
    EXPECT_TRUE(backend_->isMusicPlaying());
    // SDL_mixer stores volume in whole steps up to 128. One step is about 0.008, which the
    // tolerance of 0.01 covers.
    EXPECT_NEAR(backend_->musicVolume(), 0.5f, 0.01f);
    backend_->setBackgroundMusicVolume(3.0f);
    // A volume above the range is limited to full, so 3 reads back as 1.
    EXPECT_FLOAT_EQ(backend_->musicVolume(), 1.0f);
    backend_->stopBackgroundMusic();
    EXPECT_FALSE(backend_->isMusicPlaying());
}

}  // namespace
}  // namespace nubo
