/*
 * Tests how Image loads, stores and saves pictures, from files and from bytes in memory. Inputs
 * are made on the spot, by Image itself, libpng, libtiff or a JPEG helper, then decoded and
 * compared pixel by pixel with the colours that went in. Pixels are straight RGBA throughout, and
 * the format is told from the bytes, not from the file name. The failure tests expect a null image
 * or a false result and count the entries in Log or MissingLookups, which the fixture empties
 * before each test.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "support/CaseNames.h"
#include "support/JpegPicture.h"
#include "support/LibpngFile.h"

namespace nubo {
namespace {

namespace fs = std::filesystem;

// Each test writes its files into a folder of its own, removed afterwards.
class ImageTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        // Names of parameterised tests contain a slash, such as DecodesToStraightRgba/Grey8. Left
        // in, it would make a nested folder, and the cleanup would remove only the inner one.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ =
            fs::temp_directory_path() / ("nubo_image_" + std::to_string(getpid()) + "_" + name);
        fs::create_directories(folder_);
        // Both records outlive a single test, and several tests expect an exact number of entries,
        // so they have to start empty.
        Log::clearHistory();
        MissingLookups::clear();
    }
    void TearDown() override {
        // Lets go of autoreleased objects now, so that none of them is carried over into the next
        // test.
        AutoreleasePool::instance().drain();
        fs::remove_all(folder_);
    }

    // Only joins the path. The file need not exist, which the tests for missing files and folders
    // make use of.
    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

// A file that can't be opened gives an empty vector and no error, since the stream is at its end
// from the start.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file of the same name. The stream closes on return, so the bytes can be read back
// straight afterwards.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(ImageTest, PngRoundTripKeepsExactStraightRgba) {
    // Some of these colours exist only in straight form: {10, 20, 30, 0} and {1, 2, 3, 4} would
    // both lose their colour if they were premultiplied on the way, as 3 * 4 / 255 rounds to 0.
    const std::vector<Color4B> pixels = {
        {255, 0, 0, 255},    {0, 255, 0, 128}, {10, 20, 30, 0},
        {200, 100, 50, 128}, {1, 2, 3, 4},     {255, 255, 255, 255},
    };
    RefPtr<Image> image = create<Image>(3, 2);
    ASSERT_TRUE(image);
    for (int i = 0; i < 6; ++i) {
        // The list runs row by row: index 4 goes to column 4 % 3 = 1 of row 4 / 3 = 1.
        image->setPixel(i % 3, i / 3, pixels[i]);
    }
    ASSERT_TRUE(image->saveToPNG(file("round.png")));

    RefPtr<Image> loaded = create<Image>(file("round.png"));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->width(), 3);
    ASSERT_EQ(loaded->height(), 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(loaded->pixelAt(i % 3, i / 3), pixels[i]) << "pixel " << i;
    }
    // Rows are stored top first, four bytes a pixel.
    EXPECT_EQ(loaded->data()[3 * 4 + 0], 200);
    // Byte 3 * 4 = 12 begins the second row, which is list entry 3, {200, 100, 50, 128}. Its alpha
    // is the fourth byte, at 15.
    EXPECT_EQ(loaded->data()[3 * 4 + 3], 128);
}

// Opaque pictures (every screenshot of the window) are stored without their alpha bytes and
// read back exactly; one translucent pixel keeps the alpha channel.
TEST_F(ImageTest, OpaquePicturesAreSavedWithoutAlphaAndReadBackExactly) {
    // The colour type follows the 8-byte signature, 4 bytes of chunk length, 4 of chunk type, 4
    // each of width and height and 1 of bit depth: 8 + 4 + 4 + 4 + 4 + 1 = 25.
    constexpr int kColourTypeOffset = 25;
    // 254 is the nearest alpha to opaque, so even a single step below 255 must keep the channel.
    for (std::uint8_t lastAlpha : {std::uint8_t{255}, std::uint8_t{254}}) {
        RefPtr<Image> image = create<Image>(5, 4);
        for (int i = 0; i < 20; ++i) {
            auto v = static_cast<std::uint8_t>(i * 13);
            image->setPixel(i % 5, i / 5, {v, static_cast<std::uint8_t>(255 - v), 7, 255});
        }
        // Replaces the last of the 20 pixels, so the check for opacity has to reach the very end
        // of the picture to notice it.
        image->setPixel(4, 3, {1, 2, 3, lastAlpha});
        ASSERT_TRUE(image->saveToPNG(file("opaque.png")));
        std::ifstream saved(file("opaque.png"), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(saved)),
                                std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), static_cast<std::size_t>(kColourTypeOffset));
        EXPECT_EQ(bytes[kColourTypeOffset],
                  lastAlpha == 255 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
        RefPtr<Image> loaded = create<Image>(file("opaque.png"));
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(std::equal(loaded->data(), loaded->data() + loaded->dataSize(), image->data()));
        EXPECT_EQ(loaded->isOpaque(), lastAlpha == 255);
    }
}

TEST_F(ImageTest, OutsideThePictureReadsTransparentAndIgnoresWrites) {
    RefPtr<Image> image = create<Image>(2, 2);
    // Both writes would land inside the buffer if only the index were computed: (2, 0) gives 0 * 2
    // + 2 = 2, the start of the second row, and (-1, 1) gives 1 * 2 - 1 = 1, the end of the first.
    // The scan for zeros below would find them.
    image->setPixel(2, 0, {9, 9, 9, 9});
    image->setPixel(-1, 1, {9, 9, 9, 9});
    EXPECT_EQ(image->pixelAt(5, 5), Color4B());
    for (std::size_t i = 0; i < image->dataSize(); ++i) {
        EXPECT_EQ(image->data()[i], 0);
    }
    // Sizes that can't be used, a zero side or one past kMaxSide, give null and not an empty
    // picture.
    EXPECT_EQ(create<Image>(0, 4), nullptr);
    EXPECT_EQ(create<Image>(Image::kMaxSide + 1, 1), nullptr);
}

// One picture of two pixels in a single row and the colours it must decode to. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
struct ConversionCase {
    const char* name;
    test::PngLayout layout;
    Color4B left;   // expected pixel (0, 0)
    Color4B right;  // expected pixel (1, 0)
};

// Joins the fixture's folder and clean logs with a parameter for each case.
class PngConversion : public ImageTest, public testing::WithParamInterface<ConversionCase> {};

TEST_P(PngConversion, DecodesToStraightRgba) {
    const ConversionCase& c = GetParam();
    test::writeLibpngFile(file("in.png"), c.layout);
    RefPtr<Image> image = create<Image>(file("in.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(0, 0), c.left);
    EXPECT_EQ(image->pixelAt(1, 0), c.right);
    // A picture that decodes must do so silently; a warning from the decoder would show up here.
    EXPECT_TRUE(Log::history().empty());
}

// Each layout gives width, height, colour type and bit depth, then the packed rows, the palette
// and the palette's alphas. In "Palette" the indices 1, 0 pick the second entry first. In
// "PaletteWithAlpha" the byte 0x01 holds two 4-bit indices, high half first: index 0 gives {10,
// 20, 30} with alpha 128, and index 1 gives {40, 50, 60} with alpha 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngConversion,
    testing::Values(
        ConversionCase{"Grey8",
                       {2, 1, PNG_COLOR_TYPE_GRAY, 8, {{17, 200}}, {}, {}},
                       {17, 17, 17, 255},
                       {200, 200, 200, 255}},
        // 1-bit grey: the two high bits of the single packed byte.
        ConversionCase{"Grey1",
                       {2, 1, PNG_COLOR_TYPE_GRAY, 1, {{0x80}}, {}, {}},
                       {255, 255, 255, 255},
                       {0, 0, 0, 255}},
        ConversionCase{"GreyAlpha",
                       {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{90, 128, 5, 0}}, {}, {}},
                       {90, 90, 90, 128},
                       {5, 5, 5, 0}},
        ConversionCase{
            "Palette",
            {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{1, 0}}, {{10, 20, 30}, {40, 50, 60}}, {}},
            {40, 50, 60, 255},
            {10, 20, 30, 255}},
        ConversionCase{
            "PaletteWithAlpha",
            {2, 1, PNG_COLOR_TYPE_PALETTE, 4, {{0x01}}, {{10, 20, 30}, {40, 50, 60}}, {128, 0}},
            {10, 20, 30, 128},
            {40, 50, 60, 0}},
        ConversionCase{"RgbWithoutAlpha",
                       {2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 250, 251, 252}}, {}, {}},
                       {1, 2, 3, 255},
                       {250, 251, 252, 255}},
        // 16-bit samples are scaled to 8 bits with rounding: 0x8080 is 128, 0xffff is 255.
        ConversionCase{
            "Rgba16",
            {2,
             1,
             PNG_COLOR_TYPE_RGB_ALPHA,
             16,
             {{0xff, 0xff, 0x80, 0x80, 0, 0, 0x80, 0x80, 0, 0, 0xff, 0xff, 0x01, 0x01, 0, 0}},
             {},
             {}},
            {255, 128, 0, 128},
            {0, 255, 1, 0}}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// A TIFF with straight (unassociated) alpha, written by libtiff into `path`.
void writeTiff(const std::string& path, const std::vector<Color4B>& pixels, int width) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // and fails at its own checks.
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    // The pixel count has to be a multiple of the width: 4 pixels at width 2 make 2 rows, and a
    // remainder would be dropped.
    int height = int(pixels.size()) / width;
    // Marks the fourth sample as straight alpha. Without it a reader couldn't tell that the
    // colours still have to be multiplied.
    std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    for (int y = 0; y < height; ++y) {
        // Rows are written straight from the vector's memory, which needs Color4B to be exactly
        // four bytes in the order r, g, b, a. The cast is there because libtiff takes a non-const
        // pointer and doesn't change the pixels when writing.
        TIFFWriteScanline(tiff, const_cast<Color4B*>(&pixels[std::size_t(y * width)]), y, 0);
    }
    // Closing also writes the directory with the fields set above; until then the file can't be
    // read.
    TIFFClose(tiff);
}

TEST_F(ImageTest, TiffIsRecognisedByItsBytesWhateverItsName) {
    const std::vector<Color4B> pixels = {
        {255, 0, 0, 255}, {0, 0, 255, 0}, {40, 80, 120, 128}, {7, 8, 9, 255}};
    // Named like a PNG on purpose: real particle exports do that.
    writeTiff(file("texture.png"), pixels, 2);

    RefPtr<Image> fromFile = create<Image>(file("texture.png"));
    RefPtr<Image> fromBytes = create<Image>(readBytes(file("texture.png")));
    // The path and the byte vector must lead to the same picture, so both go through the same
    // checks.
    for (Image* image : {fromFile.get(), fromBytes.get()}) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), 2);
        EXPECT_EQ(image->height(), 2);
        EXPECT_EQ(image->pixelAt(0, 0), pixels[0]);
        // Only alpha is checked here: the blue of a fully transparent pixel is gone once it has
        // been multiplied by zero.
        EXPECT_EQ(image->pixelAt(1, 0).a, 0);
        EXPECT_EQ(image->pixelAt(1, 1), pixels[3]);
        // Half-transparent colour survives libtiff's premultiplied reader to within a step.
        Color4B half = image->pixelAt(0, 1);
        EXPECT_EQ(half.a, 128);
        EXPECT_NEAR(half.r, 40, 1);
        EXPECT_NEAR(half.g, 80, 1);
        EXPECT_NEAR(half.b, 120, 1);
    }
}

TEST_F(ImageTest, JpegDecodesOpaqueWhateverItsNameBaselineOrProgressive) {
    // Flat colours in four squares of 16 by 16 pixels, which survive lossy compression with little
    // change.
    const std::vector<Color4B> quadrants = {
        {230, 20, 20, 255}, {20, 200, 40, 255}, {30, 40, 220, 255}, {250, 250, 250, 255}};
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        // Both rounds use the same name, and the second write replaces the first file.
        writeBytes(file("icon.png"), test::jpegPicture(quadrants, 32, progressive));
        RefPtr<Image> fromFile = create<Image>(file("icon.png"));
        RefPtr<Image> fromBytes = create<Image>(readBytes(file("icon.png")));
        for (Image* image : {fromFile.get(), fromBytes.get()}) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->width(), 32);
            EXPECT_EQ(image->height(), 32);
            // The middle of each square, away from the borders where JPEG lets neighbouring
            // colours run into each other. The order matches the list: top left, top right, bottom
            // left, bottom right.
            const int centres[4][2] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}};
            for (std::size_t q = 0; q < 4; ++q) {
                Color4B p = image->pixelAt(centres[q][0], centres[q][1]);
                EXPECT_NEAR(p.r, quadrants[q].r, 4) << q;
                EXPECT_NEAR(p.g, quadrants[q].g, 4) << q;
                EXPECT_NEAR(p.b, quadrants[q].b, 4) << q;
                // JPEG has no alpha channel, so every decoded pixel must be opaque.
                EXPECT_EQ(p.a, 255);
            }
        }
    }
}

TEST_F(ImageTest, BadInputFailsWithOneLogLine) {
    RefPtr<Image> image = create<Image>(16, 16);
    for (int i = 0; i < 16 * 16; ++i) {
        // Varied pixels keep the PNG from shrinking to almost nothing, so that cutting or damaging
        // it hits real picture data. The factor 3 wraps past 255 on purpose.
        image->setPixel(i % 16, i / 16, {std::uint8_t(i), std::uint8_t(i * 3), 7, 200});
    }
    ASSERT_TRUE(image->saveToPNG(file("whole.png")));
    std::vector<std::uint8_t> png = readBytes(file("whole.png"));
    writeTiff(file("whole.tif"), {{1, 2, 3, 4}, {5, 6, 7, 8}}, 2);
    std::vector<std::uint8_t> tiff = readBytes(file("whole.tif"));
    const std::vector<std::uint8_t> jpeg =
        test::jpegPicture({{1, 2, 3, 4}, {90, 6, 7, 8}, {5, 6, 170, 8}, {5, 6, 7, 8}}, 64);

    // Whole pictures cut in the middle of their data or right after the start, then a signature
    // that isn't decoded, then no bytes at all. Twenty bytes still hold the full PNG signature, so
    // that input is recognised and fails later than the last two.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2),
        std::vector<std::uint8_t>(png.begin(), png.begin() + 20),
        std::vector<std::uint8_t>(tiff.begin(), tiff.begin() + 12),
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20),
        {'G', 'I', 'F', '8', '9', 'a', 0, 0},
        {},
    };
    for (const auto& bytes : inputs) {
        // Cleared for each input, so the count of one holds for that input alone: neither silent
        // nor reported twice.
        Log::clearHistory();
        EXPECT_EQ(create<Image>(bytes), nullptr);
        EXPECT_EQ(Log::history().size(), 1u);
    }

    // A PNG whose pixel data is damaged fails the same way.
    std::vector<std::uint8_t> damaged = png;
    // The first 60 bytes hold the signature and the header chunk, 8 + 25 = 33 bytes, and stay
    // intact, as do the last 20 with the closing chunk. The file is still taken for a PNG and
    // fails only while decoding. XOR with a value other than zero changes every byte it touches.
    for (std::size_t i = 60; i < damaged.size() - 20; ++i) {
        damaged[i] ^= 0x5a;
    }
    writeBytes(file("garbage.png"), damaged);
    Log::clearHistory();
    EXPECT_EQ(create<Image>(file("garbage.png")), nullptr);
    EXPECT_EQ(Log::history().size(), 1u);
}

TEST_F(ImageTest, MissingFileIsAMissingLookup) {
    // A file that isn't there gives null like a damaged one, but is recorded as a missing lookup
    // that names the path.
    EXPECT_EQ(create<Image>(file("absent.png")), nullptr);
    ASSERT_EQ(MissingLookups::all().size(), 1u);
    EXPECT_NE(MissingLookups::all()[0].find("absent.png"), std::string::npos);
}

TEST_F(ImageTest, SavingIntoAMissingFolderOrAnEmptiedPictureFailsCleanly) {
    RefPtr<Image> image = create<Image>(1, 1);
    // Saving doesn't create folders on the way; it returns false and logs once.
    EXPECT_FALSE(image->saveToPNG(file("no/such/folder/out.png")));
    EXPECT_EQ(Log::history().size(), 1u);

    // A picture whose pixels were handed over has no PNG to write.
    image->releasePixels();
    EXPECT_FALSE(image->saveToPNG(file("empty.png")));
    // The history isn't cleared in between, so two entries mean that this failure added one of its
    // own.
    EXPECT_EQ(Log::history().size(), 2u);
    // The refusal must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(file("empty.png")));
}

}  // namespace
}  // namespace nubo
