/*
 * Checks that particle descriptions in property-list form turn into settings and, where one can be
 * had, a texture. Some tests read the fixture files and skip themselves when that folder is
 * absent; others build their XML in place, mostly with plist() and embed(). A texture comes from
 * data embedded in the XML or, failing that, from a file by name, through a resolver if one is
 * passed and otherwise from the description's folder. Log lines and missing lookups are counted
 * throughout, so both are cleared before each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "support/CaseNames.h"

namespace nubo {
namespace {

namespace fs = std::filesystem;

const fs::path kParticleFixtures = fs::path(NUBO_FIXTURES_DIR) / "particles";

class ParticleConfigTest : public testing::Test {
protected:
    void SetUp() override {
        Log::clearHistory();
        MissingLookups::clear();
        // With a fixed seed, Random gives the same sequence in each run, so a particle count drawn
        // from it does not vary between runs.
        Random::seed(7);
    }
    // Lets go of what the test left in the autorelease pool, so it is not carried into the next
    // one.
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

// Peak number of particles one could see (some alpha, some size) over a second of frames.
int peakVisibleInOneSecond(const ParticleSettings& settings) {
    ParticleEmitter emitter(settings);
    int peak = 0;
    // Sixty steps of 1/60 s. The peak is kept and not the last count, because a short burst, such
    // as one with a duration of 0.05 s, can be over before the second ends.
    for (int frame = 0; frame < 60; ++frame) {
        emitter.update(1.0f / 60);
        int visible = 0;
        for (const Particle& p : emitter.particles()) {
            // The condition adds 0 or 1, so a particle that is fully transparent or has no size
            // does not count.
            visible += p.color.a > 0 && p.size > 0;
        }
        peak = std::max(peak, visible);
    }
    return peak;
}

// textured tells whether a picture can be had at all. Where it is false the load must still
// succeed, with one log line and one missing lookup to show for it.
struct FixtureCase {
    const char* file;
    ParticleSettings::Mode mode;
    int maxParticles;
    bool textured;
};

class ParticleFixture : public ParticleConfigTest,
                        public testing::WithParamInterface<FixtureCase> {};

TEST_P(ParticleFixture, LoadsWithItsTextureAndEmits) {
    if (!fs::is_directory(kParticleFixtures)) {
        GTEST_SKIP() << "particle fixtures not found at " << kParticleFixtures;
    }
    const FixtureCase& c = GetParam();
    RefPtr<ParticleConfig> config = create<ParticleConfig>((kParticleFixtures / c.file).string());
    ASSERT_TRUE(config);
    const ParticleSettings& s = config->settings();
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.maxParticles, c.maxParticles);
    EXPECT_GT(s.lifespan, 0);
    if (c.textured) {
        ASSERT_NE(config->texture(), nullptr);
        EXPECT_GT(config->texture()->width(), 0);
        EXPECT_TRUE(Log::history().empty());
    } else {
        EXPECT_EQ(config->texture(), nullptr);
        EXPECT_EQ(Log::history().size(), 1u);
        ASSERT_EQ(MissingLookups::all().size(), 1u);
        EXPECT_NE(MissingLookups::all()[0].find(s.textureFileName), std::string::npos);
    }
    // The emitter is given the settings alone, so this holds for the untextured fixture as well.
    EXPECT_GT(peakVisibleInOneSecond(s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ParticleFixture,
    testing::Values(
        FixtureCase{"breakvaders/explosion.plist", ParticleSettings::Mode::Gravity, 118, true},
        FixtureCase{"breakvaders/smallExplosion.plist", ParticleSettings::Mode::Gravity, 59, true},
        FixtureCase{"chemtd/peppershot.plist", ParticleSettings::Mode::Radial, 13, true},
        FixtureCase{"chemtd/sleep.plist", ParticleSettings::Mode::Gravity, 10, true},
        FixtureCase{"hemispheres/explosion.plist", ParticleSettings::Mode::Gravity, 220, false}),
    test::namedBy(&FixtureCase::file));

// Every fixture file is in the table above.
TEST_F(ParticleConfigTest, TableCoversEveryFixture) {
    if (!fs::is_directory(kParticleFixtures)) {
        GTEST_SKIP() << "particle fixtures not found at " << kParticleFixtures;
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kParticleFixtures)) {
        files += entry.path().extension() == ".plist";
    }
    // Kept by hand: a new fixture needs this number raised as well as a row in the table.
    EXPECT_EQ(files, 5);
}

TEST_F(ParticleConfigTest, ReadsIntegersAndRealsAlike) {
    if (!fs::is_directory(kParticleFixtures)) {
        GTEST_SKIP() << "particle fixtures not found at " << kParticleFixtures;
    }
    RefPtr<ParticleConfig> hemispheres =
        create<ParticleConfig>((kParticleFixtures / "hemispheres/explosion.plist").string());
    ASSERT_TRUE(hemispheres);
    const ParticleSettings& h = hemispheres->settings();
    EXPECT_FLOAT_EQ(h.angleVariance, 360);
    EXPECT_FLOAT_EQ(h.radialAcceleration, -300);
    EXPECT_FLOAT_EQ(h.tangentialAcceleration, -60);
    EXPECT_FLOAT_EQ(h.startSize, 45);
    EXPECT_FLOAT_EQ(h.startColor.r, 0.89f);
    EXPECT_FLOAT_EQ(h.startColor.a, 1);
    EXPECT_FLOAT_EQ(h.duration, 0.05f);
    EXPECT_EQ(h.blendSource, ParticleSettings::kBlendOne);
    EXPECT_EQ(h.blendDestination, ParticleSettings::kBlendOneMinusSourceAlpha);
    // The two blend factors just checked are the usual pair for colours already multiplied by
    // their alpha.
    EXPECT_TRUE(h.premultipliedAlpha());
    EXPECT_FLOAT_EQ(h.sourcePositionVariance.x, 20);

    RefPtr<ParticleConfig> pepper =
        create<ParticleConfig>((kParticleFixtures / "chemtd/peppershot.plist").string());
    ASSERT_TRUE(pepper);
    const ParticleSettings& p = pepper->settings();
    EXPECT_FLOAT_EQ(p.duration, ParticleSettings::kForever);
    EXPECT_FLOAT_EQ(p.startRadius, 2);
    EXPECT_NEAR(p.startRadiusVariance, 10.7368, 1e-3);
    EXPECT_NEAR(p.rotatePerSecond, 40.2632, 1e-3);
    // The table lists this description as radial, yet its gravity is still read and kept.
    EXPECT_NEAR(p.gravity.y, 355.26, 1e-2);
    EXPECT_EQ(p.blendSource, ParticleSettings::kBlendSourceAlpha);
}

TEST_F(ParticleConfigTest, EmbeddedTextureMatchesTheShippedFile) {
    if (!fs::is_directory(kParticleFixtures)) {
        GTEST_SKIP() << "particle fixtures not found at " << kParticleFixtures;
    }
    RefPtr<ParticleConfig> embedded =
        create<ParticleConfig>((kParticleFixtures / "breakvaders/explosion.plist").string());
    RefPtr<Image> shipped =
        create<Image>((kParticleFixtures / "breakvaders/smallExplosion.png").string());
    ASSERT_TRUE(embedded && embedded->texture() && shipped);
    // The sizes must agree first, since std::equal reads as many bytes from the embedded picture
    // as the shipped one has.
    ASSERT_EQ(embedded->texture()->dataSize(), shipped->dataSize());
    EXPECT_TRUE(std::equal(shipped->data(), shipped->data() + shipped->dataSize(),
                           embedded->texture()->data()));

    // The TIFF hidden behind a ".png" name decodes to a picture with visible pixels.
    RefPtr<ParticleConfig> pepper =
        create<ParticleConfig>((kParticleFixtures / "chemtd/peppershot.plist").string());
    ASSERT_TRUE(pepper && pepper->texture());
    Image* tiff = pepper->texture();
    int opaque = 0;
    for (int y = 0; y < tiff->height(); ++y) {
        for (int x = 0; x < tiff->width(); ++x) {
            opaque += tiff->pixelAt(x, y).a > 0;
        }
    }
    EXPECT_GT(opaque, 0);
}

// Builds textureImageData the way exporters do: an image file, gzipped, in base64.
std::string embed(const std::vector<std::uint8_t>& file) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so a single deflate() with Z_FINISH has room to
    // complete. The buffer is cut afterwards to the bytes really written.
    std::vector<std::uint8_t> gz(deflateBound(&stream, file.size()));
    stream.next_in = const_cast<Bytef*>(file.data());
    stream.avail_in = static_cast<uInt>(file.size());
    stream.next_out = gz.data();
    stream.avail_out = static_cast<uInt>(gz.size());
    deflate(&stream, Z_FINISH);
    gz.resize(stream.total_out);
    deflateEnd(&stream);

    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Three bytes become four characters of six bits each. Where bytes run out, zeros fill the gap
    // and '=' marks it: a lone last byte 0x01 gives n = 0x010000 and the text AQ==.
    for (std::size_t i = 0; i < gz.size(); i += 3) {
        std::uint32_t n = std::uint32_t(gz[i]) << 16;
        n |= i + 1 < gz.size() ? std::uint32_t(gz[i + 1]) << 8 : 0;
        n |= i + 2 < gz.size() ? gz[i + 2] : 0;
        text += alphabet[(n >> 18) & 63];
        text += alphabet[(n >> 12) & 63];
        text += i + 1 < gz.size() ? alphabet[(n >> 6) & 63] : '=';
        text += i + 2 < gz.size() ? alphabet[n & 63] : '=';
        // Tested after a whole group of four, so a break does not split a group. The first one
        // falls at 76 characters, which is 57 bytes in, and the reader has to skip the newline and
        // tab.
        if (text.size() % 77 == 76) {
            text += "\n\t";  // exporters wrap the data
        }
    }
    return text;
}

// Holds whole and real numbers, an alpha written as true, which has to read as 1, and a key that
// must be passed over. Name and data go in unescaped, so they must not contain XML markup
// characters.
std::string plist(const std::string& name, const std::string& data) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>emitterType</key><real>0.0</real>"
           "<key>maxParticles</key><integer>5</integer>"
           "<key>particleLifespan</key><real>1</real>"
           "<key>startColorAlpha</key><true/>"
           "<key>someNewKey</key><string>ignored</string>"
           "<key>textureFileName</key><string>" +
           name + "</string><key>textureImageData</key><string>" + data +
           "</string></dict></plist>";
}

// Leaves the picture on disk and also returns the file's bytes, so it can be found by name or
// embedded. Pictures made here differ only in width, which is how a test tells which one was
// loaded.
std::vector<std::uint8_t> pngOfSize(const fs::path& path, int width) {
    RefPtr<Image> image = create<Image>(width, 1);
    image->setPixel(0, 0, {1, 2, 3, 4});
    EXPECT_TRUE(image->saveToPNG(path.string()));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ParticleConfigTest, EmbeddedDataComesBeforeTheNamedFile) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("nubo_particles_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::vector<std::uint8_t> embeddedPng = pngOfSize(folder / "embedded.png", 3);
    pngOfSize(folder / "named.png", 5);
    std::vector<std::string> asked;
    // Notes each name it is asked for; an empty list then proves that the embedded data was used
    // without a lookup.
    auto resolver = [&](const std::string& name) {
        asked.push_back(name);
        return (folder / name).string();
    };

    RefPtr<ParticleConfig> both = create<ParticleConfig>(
        ParticleConfig::Text{plist("named.png", embed(embeddedPng)), ""}, resolver);
    ASSERT_TRUE(both && both->texture());
    EXPECT_EQ(both->texture()->width(), 3);
    EXPECT_TRUE(asked.empty());
    EXPECT_FLOAT_EQ(both->settings().startColor.a, 1);
    EXPECT_EQ(both->settings().maxParticles, 5);

    // Without data, or with data that does not decode, the name is used.
    RefPtr<ParticleConfig> named =
        create<ParticleConfig>(ParticleConfig::Text{plist("named.png", ""), ""}, resolver);
    ASSERT_TRUE(named && named->texture());
    EXPECT_EQ(named->texture()->width(), 5);
    EXPECT_TRUE(Log::history().empty());

    // The data is good base64 and gzip, but the four bytes inside are no picture, so decoding
    // fails at its last stage and logs one line. No resolver is passed: the name is looked up in
    // the folder given beside the XML.
    RefPtr<ParticleConfig> broken = create<ParticleConfig>(
        ParticleConfig::Text{plist("named.png", embed({'n', 'o', 'p', 'e'})), folder.string()});
    ASSERT_TRUE(broken && broken->texture());
    EXPECT_EQ(broken->texture()->width(), 5);
    EXPECT_EQ(Log::history().size(), 1u);
    fs::remove_all(folder);
}

TEST_F(ParticleConfigTest, UnreachableTexturesLeaveTheDescriptionUntextured) {
    int resolverCalls = 0;
    auto resolver = [&](const std::string&) {
        ++resolverCalls;
        return std::string();
    };
    struct Case {
        std::string xml;
        std::size_t logLines;
    };
    const Case cases[] = {
        {plist("absent.png", ""), 1},      // not found by the resolver
        {plist("../outside.png", ""), 1},  // refused: would leave the folder
        {plist("/etc/passwd", ""), 1},     // refused: absolute
        {plist("absent.png", "@@@@"), 2},  // data not base64, then the name not found
    };
    for (const Case& c : cases) {
        Log::clearHistory();
        MissingLookups::clear();
        RefPtr<ParticleConfig> config =
            create<ParticleConfig>(ParticleConfig::Text{c.xml, ""}, resolver);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->texture(), nullptr);
        EXPECT_EQ(Log::history().size(), c.logLines) << c.xml;
    }
    // The counter runs over the whole table. Only the two absent.png cases reach the resolver; the
    // path that leads out of the folder and the absolute one are turned down before it is asked.
    EXPECT_EQ(resolverCalls, 2);
}

TEST_F(ParticleConfigTest, RefusesWhatIsNotAPropertyList) {
    // The last text is a property list, but its top value is an array, and settings can be read
    // only from a dictionary of keys.
    const char* texts[] = {
        "",
        "not xml at all <<<",
        "<html><body>a page</body></html>",
        "<plist version=\"1.0\"><array/></plist>",
    };
    for (const char* text : texts) {
        Log::clearHistory();
        EXPECT_EQ(create<ParticleConfig>(ParticleConfig::Text{text, ""}), nullptr) << text;
        EXPECT_EQ(Log::history().size(), 1u) << text;
    }
    Log::clearHistory();
    // A std::string is taken as a path to read, unlike the Text above, and a file that is not
    // there is recorded as a missing lookup.
    EXPECT_EQ(create<ParticleConfig>(std::string("/no/such/particles.plist")), nullptr);
    EXPECT_EQ(MissingLookups::all().size(), 1u);
}

TEST_F(ParticleConfigTest, BadNumberKeepsTheDefaultWithOneLine) {
    std::string xml =
        "<plist><dict><key>maxParticles</key><real>lots</real>"
        "<key>angle</key><integer>45</integer><key>speed</key><string>fast</string>"
        "</dict></plist>";
    RefPtr<ParticleConfig> config = create<ParticleConfig>(ParticleConfig::Text{xml, ""});
    ASSERT_TRUE(config);
    // The unusable value does not stop the reading: maxParticles stays at its default of 0, and
    // angle, which comes after it, is still read. The speed given as a string leaves the total at
    // one log line.
    EXPECT_EQ(config->settings().maxParticles, 0);
    EXPECT_FLOAT_EQ(config->settings().angle, 45);
    EXPECT_EQ(Log::history().size(), 1u);
}

}  // namespace
}  // namespace nubo
