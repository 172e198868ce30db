#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace nubo {
namespace {

namespace fs = std::filesystem;

const fs::path kPack = NUBO_CONTENT_DIR;
const fs::path kSources = NUBO_CONTENT_SOURCE_DIR;

// The first two words of every entry line of a manifest: the file's name in the pack and its
// declared size (WxH for pictures, milliseconds for sounds).
struct Entry {
    std::string name;
    std::string size;
};

std::vector<Entry> readEntries(const fs::path& manifest) {
    std::ifstream in(manifest);
    std::vector<Entry> entries;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        Entry entry;
        if (words >> entry.name >> entry.size && entry.name[0] != '#') {
            entries.push_back(entry);
        }
    }
    return entries;
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks the MPEG-1 Layer III frames of a file from its first byte (after an ID3v2 tag, if any)
// to its last; nullopt unless every byte belongs to a frame whose header is valid.
struct Mp3Frames {
    int count = 0;
    int sampleRate = 0;
};

std::optional<Mp3Frames> walkMp3Frames(const std::vector<std::uint8_t>& bytes) {
    constexpr int kBitrates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                   112, 128, 160, 192, 224, 256, 320, 0};
    constexpr int kSampleRates[4] = {44100, 48000, 32000, 0};
    constexpr std::size_t kId3HeaderSize = 10;
    std::size_t at = 0;
    if (bytes.size() >= kId3HeaderSize && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        at = kId3HeaderSize + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 |
                               (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f));
    }
    Mp3Frames frames;
    while (at + 4 <= bytes.size()) {
        const std::uint8_t* h = bytes.data() + at;
        // Sync word, MPEG-1 (version bits 11), Layer III (layer bits 01).
        bool syncAndKind = h[0] == 0xff && (h[1] & 0xfe) == 0xfa;
        int bitrate = kBitrates[h[2] >> 4];
        int sampleRate = kSampleRates[(h[2] >> 2) & 3];
        if (!syncAndKind || bitrate == 0 || sampleRate == 0 ||
            (frames.count > 0 && sampleRate != frames.sampleRate)) {
            return std::nullopt;
        }
        frames.sampleRate = sampleRate;
        at += 144 * bitrate * 1000 / sampleRate + ((h[2] >> 1) & 1);
        ++frames.count;
    }
    if (frames.count == 0 || at != bytes.size()) {
        return std::nullopt;
    }
    return frames;
}

class ContentPackTest : public testing::Test {
protected:
    void SetUp() override {
        Log::clearHistory();
        MissingLookups::clear();
    }
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

TEST_F(ContentPackTest, EveryPictureDecodesAtItsDeclaredSize) {
    std::vector<Entry> pictures = readEntries(kSources / "art.manifest");
    ASSERT_FALSE(pictures.empty());
    for (const Entry& entry : pictures) {
        SCOPED_TRACE(entry.name);
        RefPtr<Image> image = create<Image>((kPack / entry.name).string());
        ASSERT_TRUE(image);
        EXPECT_EQ(std::to_string(image->width()) + "x" + std::to_string(image->height()),
                  entry.size);
    }
}

// Every sound is a whole MPEG stream and lasts about as long as declared. The encoder adds its
// own lead-in and pads to whole frames of 1152 samples, so the stream may run up to three frames
// (about 80 ms) longer, never shorter.
TEST_F(ContentPackTest, EverySoundIsAnMp3OfItsDeclaredLength) {
    constexpr int kSamplesPerFrame = 1152;
    constexpr double kEncoderSlackMs = 3 * kSamplesPerFrame * 1000.0 / 44100;
    std::vector<Entry> sounds = readEntries(kSources / "sound.manifest");
    ASSERT_FALSE(sounds.empty());
    for (const Entry& entry : sounds) {
        SCOPED_TRACE(entry.name);
        std::optional<Mp3Frames> frames = walkMp3Frames(readBytes(kPack / entry.name));
        ASSERT_TRUE(frames);
        double lengthMs = frames->count * kSamplesPerFrame * 1000.0 / frames->sampleRate;
        double declaredMs = std::stod(entry.size);
        EXPECT_GE(lengthMs, declaredMs);
        EXPECT_LE(lengthMs, declaredMs + kEncoderSlackMs);
    }
}

TEST_F(ContentPackTest, EveryParticleDescriptionLoadsWithItsTexture) {
    int descriptions = 0;
    for (const fs::directory_entry& source : fs::directory_iterator(kSources / "particles")) {
        if (source.path().extension() != ".plist") {
            continue;
        }
        SCOPED_TRACE(source.path().filename().string());
        ++descriptions;
        fs::path packed = kPack / "particle" / source.path().filename();
        EXPECT_EQ(readBytes(packed), readBytes(source.path()));
        RefPtr<ParticleConfig> config = create<ParticleConfig>(packed.string());
        ASSERT_TRUE(config);
        EXPECT_GT(config->settings().maxParticles, 0);
        EXPECT_GT(config->settings().lifespan, 0.0f);
        ASSERT_TRUE(config->texture());
        EXPECT_GT(config->texture()->width(), 0);
    }
    EXPECT_GT(descriptions, 0);
    EXPECT_TRUE(Log::history().empty());
    EXPECT_TRUE(MissingLookups::all().empty());
}

// The frame finds its files by bare name through the "common", "sound" and "particle" search
// paths, or by a path from the pack root; each of these names must resolve in the built pack.
TEST_F(ContentPackTest, NamesTheFrameLoadsResolveThroughTheSearchPaths) {
    const char* names[] = {
        "hei.png",
        "ads.png",
        "xingxing.png",
        "logo.png",
        "logo_bj.png",
        "logo_cn.png",
        "common/hui.png",
        "mainbtn_set_on.png",
        "mainbtn_set_off.png",
        "mainbtn_home.png",
        "mainbtn_music_on.png",
        "mainbtn_music_off.png",
        "mainbtn_next.png",
        "mainbtn_save.png",
        "mainbtn_common.png",
        "mainbtn_map.png",
        "head2.png",
        "head3.png",
        "head4.png",
        "click_btn.mp3",
        "lingling.mp3",
        "dress.mp3",
        "xiaoxing.plist",
        "sanhua1.plist",
        "sanhua2.plist",
        "sanhua3.plist",
        "sanhua4.plist",
    };
    FileUtils& files = FileUtils::getInstance();
    const std::string savedRoot = files.getContentRoot();
    const std::vector<std::string> savedPaths = files.getSearchPaths();
    files.setContentRoot(kPack.string());
    files.setSearchPaths({"common", "sound", "particle"});
    for (const char* name : names) {
        EXPECT_FALSE(files.fullPathForFilename(name).empty()) << name;
    }
    files.setContentRoot(savedRoot);
    files.setSearchPaths(savedPaths);
    EXPECT_TRUE(MissingLookups::all().empty());
}

}  // namespace
}  // namespace nubo
