/*
 * Feeds content with numbers far outside the sensible range to four readers and checks that each
 * copes in its own way: particle values are clamped and the config still loads, while layouts,
 * skeletons and atlases are refused. Small builders wrap one bad value in an otherwise minimal
 * document, a table pairs each text with its expected outcome, and a parameterised test runs them
 * all. The log history is shared by all the tests here, so it is cleared before anything is
 * counted. Two further tests go past loading, running an emitter for a second and resizing a
 * label.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/dragonbones/SkeletonData.h"
#include "engine/dragonbones/TextureAtlasData.h"
#include "engine/layout/LayoutReader.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "support/CaseNames.h"

namespace nubo {
namespace {

enum class Reader { Particle, Layout, Skeleton, Atlas };

struct OutOfRange {
    // Serves as the test's name and, with ".data" added, as the file name the log line must
    // contain.
    const char* name;
    Reader reader;
    std::string text;
    // The member the one log line names, in the reader's own form.
    const char* member;
    // Refused files do not load; clamped ones load with the value brought into range.
    bool refused;
};

// The tested pair comes last, so for maxParticles and particleLifespan the key appears twice;
// those cases rely on the reader taking the later value.
std::string particle(const std::string& key, const std::string& value) {
    return "<plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><integer>20</integer>"
           "<key>particleLifespan</key><real>1</real>"
           "<key>" +
           key + "</key>" + value + "</dict></plist>";
}

std::string layoutText(const std::string& fontSize) {
    return R"({"format": "nubo-layout", "version": 1, "root": {"type": "text", "text": "hi",
               "fontSize": )" +
           fontSize + "}}";
}

// The root counts towards `count`: 1025 gives root plus b1 to b1024, all direct children of root,
// so the chain of parents stays short and only the number of bones is extreme.
std::string skeletonWithBones(int count) {
    std::string bones = R"({"name": "root"})";
    for (int i = 1; i < count; ++i) {
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "root"})";
    }
    return R"({"armature": [{"name": "a", "bone": [)" + bones + "]}]}";
}

// The brackets sit under "extra", beside a valid bone list, so depth is the one thing out of
// range.
std::string nested(int depth) {
    return R"({"armature": [{"name": "a", "bone": [{"name": "root"}], "extra": )" +
           std::string(depth, '[') + std::string(depth, ']') + "}]}";
}

// `region` is pasted in raw and may hold several comma-separated objects, which is how a case
// reaches SubTexture[1].
std::string atlas(const std::string& width, const std::string& region) {
    return R"({"imagePath": "a.png", "width": )" + width + R"(, "height": 256, "SubTexture": [)" +
           region + "]}";
}

const OutOfRange kCases[] = {
    {"ParticleCountOfTwoBillion", Reader::Particle,
     particle("maxParticles", "<integer>2000000000</integer>"), "maxParticles", false},
    {"NegativeParticleCount", Reader::Particle, particle("maxParticles", "<real>-5</real>"),
     "maxParticles", false},
    {"ParticleSizeOf1e30", Reader::Particle, particle("startParticleSize", "<real>1e30</real>"),
     "startParticleSize", false},
    {"LifespanOfThirtyThousandYears", Reader::Particle,
     particle("particleLifespan", "<real>1e12</real>"), "particleLifespan", false},
    {"RadiusOf1e20", Reader::Particle, particle("maxRadius", "<real>-1e20</real>"), "maxRadius",
     false},
    {"FontSizeOf1e9", Reader::Layout, layoutText("1e9"), "root.fontSize", true},
    {"FontSizeJustAboveTheCap", Reader::Layout, layoutText("1024.5"), "root.fontSize", true},
    {"ArmatureOf1025Bones", Reader::Skeleton, skeletonWithBones(1025), "armature[0].bone", true},
    {"SkeletonNested40Deep", Reader::Skeleton, nested(40), "document.armature[0].extra", true},
    {"AtlasWidthOf1e9", Reader::Atlas,
     atlas("1e9", R"({"name": "a", "x": 0, "y": 0, "width": 8, "height": 8})"), "width", true},
    {"RegionTallerThanAnyImage", Reader::Atlas,
     atlas("256", R"({"name": "a", "x": 0, "y": 0, "width": 8, "height": 8},
                     {"name": "b", "x": 0, "y": 0, "width": 8, "height": 70000})"),
     "SubTexture[1].height", true},
    {"RegionLeftOfTheImage", Reader::Atlas,
     atlas("256", R"({"name": "a", "x": -3, "y": 0, "width": 8, "height": 8})"), "SubTexture[0].x",
     true},
};

class OutOfRangeContent : public testing::TestWithParam<OutOfRange> {
protected:
    // The test expects exactly one line in the whole history, so lines left by an earlier test
    // would fail it.
    void SetUp() override { Log::clearHistory(); }
    void TearDown() override { AutoreleasePool::instance().drain(); }

    // Loads the case's text under `file`; whether anything loaded.
    bool load(const OutOfRange& c, const std::string& file) {
        switch (c.reader) {
            case Reader::Particle: {
                // The particle reader is the one given a real file on disk; the others take the
                // text directly and use `file` as the name to report.
                RefPtr<ParticleConfig> config = create<ParticleConfig>(dir_.write(file, c.text));
                if (config) {
                    const ParticleSettings& s = config->settings();
                    // These bounds are checked for every particle case, whichever value was
                    // extreme, because loading alone would not show that the value was clamped.
                    EXPECT_GE(s.maxParticles, 0);
                    EXPECT_LE(s.maxParticles, ParticleSettings::kMaxParticles);
                    EXPECT_LE(s.startSize, ParticleSettings::kMaxSize);
                    EXPECT_LE(s.lifespan, ParticleSettings::kMaxLifespan);
                    // A radius may be negative, so -1e20 is held to a lower bound of minus the
                    // largest size, not to zero.
                    EXPECT_GE(s.startRadius, -ParticleSettings::kMaxSize);
                }
                return config != nullptr;
            }
            case Reader::Layout:
                return LayoutReader::createNodeFromString(c.text, file) != nullptr;
            case Reader::Skeleton:
                return SkeletonData::loadText(c.text, file) != nullptr;
            case Reader::Atlas:
                return TextureAtlasData::loadText(c.text, "", file) != nullptr;
        }
        return false;
    }

    TestTempDir dir_;
};

TEST_P(OutOfRangeContent, IsClampedOrRefusedWithOneLineNamingFileAndMember) {
    const OutOfRange& c = GetParam();
    const std::string file = std::string(c.name) + ".data";
    EXPECT_EQ(load(c, file), !c.refused);
    // Must stop the test on failure, since front() on an empty history is undefined.
    ASSERT_EQ(Log::history().size(), 1u);
    const std::string& line = Log::history().front();
    EXPECT_NE(line.find(file), std::string::npos) << line;
    EXPECT_NE(line.find(c.member), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, OutOfRangeContent, testing::ValuesIn(kCases),
                         test::namedBy(&OutOfRange::name));

// Two billion particles once asked for all their memory at once; now the system holds its
// bounded count and a second of frames stays quick.
TEST(OutOfRangeParticles, HugeCountRunsAsTheLargestAllowedSystem) {
    TestTempDir dir;
    RefPtr<ParticleConfig> config = create<ParticleConfig>(
        dir.write("many.plist", particle("maxParticles", "<integer>2000000000</integer>")));
    ASSERT_TRUE(config);
    ParticleEmitter emitter(config->settings());
    int peak = 0;
    // Sixty steps of 1/60 s cover the one-second lifespan set by particle().
    for (int frame = 0; frame < 60; ++frame) {
        emitter.update(1.0f / 60);
        // Sampled after each update, as the count can fall again when particles expire.
        peak = std::max(peak, emitter.particleCount());
    }
    // Without this, a count clamped to zero would pass too.
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, ParticleSettings::kMaxParticles);
}

// A label asked for a huge size draws at the largest one, however it is asked.
TEST(OutOfRangeLabel, HugeFontSizesAreClampedWithALogLine) {
    Log::clearHistory();
    Label* label = Label::createWithSystemFont("hi", "", 1e9f);
    EXPECT_EQ(label->getFontSize(), Label::kMaxFontSize);
    EXPECT_GT(label->getContentSize().width, 0);
    // Goes through the setter, a second way in besides the factory, and accounts for the second
    // log line.
    label->setFontSize(5e8f);
    EXPECT_EQ(label->getFontSize(), Label::kMaxFontSize);
    // Counted before setString, so the total covers the two font size requests alone.
    EXPECT_EQ(Log::history().size(), 2u);
    // A long run of wide letters at the largest font size pushes the text's width towards the
    // image limit.
    label->setString(std::string(400, 'W'));
    EXPECT_LE(label->getContentSize().width, Image::kMaxSide);
    // Comes last because `label` is a plain pointer that holds no reference of its own.
    AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace nubo
