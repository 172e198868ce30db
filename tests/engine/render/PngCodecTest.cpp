#include "engine/render/PngCodec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "support/LibpngFile.h"

namespace nubo {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 37;
constexpr int kHeight = 19;

class PngCodecTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = (fs::temp_directory_path() /
                 ("nubo_png_codec_" + std::to_string(getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                    .string();
    }
    void TearDown() override {
        AutoreleasePool::instance().drain();
        fs::remove(path_);
    }

    std::vector<std::uint8_t> written(const test::PngLayout& layout,
                                      const test::PngWriting& writing = {}) const {
        test::writeLibpngFile(path_, layout, writing);
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string path_;
};

// Smooth runs, edges and noise, so that every filter predicts something, wraps past 255 and
// meets every tie between the Paeth predictor's three candidates.
std::uint8_t sample(int x, int y, int channel) {
    if (y % 3 == 0) {
        const int smooth = x * 7 + y * 3 + channel * 40;
        return static_cast<std::uint8_t>(x % 11 == 0 ? 255 - smooth : smooth);
    }
    const unsigned noise = (unsigned(x) * 2654435761u) ^ (unsigned(y * 4 + channel) * 40503u);
    return static_cast<std::uint8_t>((noise >> 13) % 5 * 60);
}

// The picture as straight RGBA, and as the rows libpng is given (`channels` samples a pixel).
std::vector<std::uint8_t> pictureRgba(int channels) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int k = 0; k < 3; ++k) {
                rgba.push_back(sample(x, y, k));
            }
            rgba.push_back(channels == 4 ? sample(x, y, 3) : 255);
        }
    }
    return rgba;
}

test::PngLayout layoutOf(const std::vector<std::uint8_t>& rgba, int channels) {
    test::PngLayout layout{
        kWidth, kHeight, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8, {},
        {},     {}};
    for (int y = 0; y < kHeight; ++y) {
        std::vector<std::uint8_t>& row = layout.rows.emplace_back();
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* pixel = &rgba[(std::size_t(y) * kWidth + x) * 4];
            row.insert(row.end(), pixel, pixel + channels);
        }
    }
    return layout;
}

struct FilterCase {
    const char* name;
    int filters;
};

// libpng picks among the filters it is allowed; allowing one forces it on every row, and a small
// zlib buffer spreads the data over many IDAT chunks.
TEST_F(PngCodecTest, ReadsEveryRowFilterOfRgbAndRgbaExactly) {
    const FilterCase cases[] = {{"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},
                                {"up", PNG_FILTER_UP},       {"average", PNG_FILTER_AVG},
                                {"paeth", PNG_FILTER_PAETH}, {"adaptive", PNG_ALL_FILTERS}};
    for (int channels : {3, 4}) {
        const std::vector<std::uint8_t> rgba = pictureRgba(channels);
        for (const FilterCase& c : cases) {
            test::PngWriting writing;
            writing.filters = c.filters;
            writing.zlibBufferSize = 64;
            PngCodec::Picture picture;
            ASSERT_TRUE(PngCodec::decodeCommon(written(layoutOf(rgba, channels), writing), picture))
                << c.name << ", " << channels << " channels";
            EXPECT_EQ(picture.width, kWidth);
            EXPECT_EQ(picture.height, kHeight);
            EXPECT_EQ(picture.rgba, rgba) << c.name << ", " << channels << " channels";
        }
    }
}

// Declined files are still read (or refused, with a reason) by Image's general decoder.
TEST_F(PngCodecTest, DeclinesOtherLayoutsAndDamagedFiles) {
    const std::vector<std::uint8_t> rgba = pictureRgba(3);
    test::PngLayout grey{2, 1, PNG_COLOR_TYPE_GRAY, 8, {{17, 200}}, {}, {}};
    test::PngLayout palette{2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{1, 0}}, {{1, 2, 3}, {4, 5, 6}}, {}};
    test::PngLayout deep{1, 1, PNG_COLOR_TYPE_RGB, 16, {{1, 2, 3, 4, 5, 6}}, {}, {}};
    const test::PngLayout rgb = layoutOf(rgba, 3);
    test::PngWriting interlaced;
    interlaced.interlace = PNG_INTERLACE_ADAM7;
    test::PngWriting keyed;
    keyed.transparentColour = {png_color_16{0, 255, 255, 255, 0}};
    const std::pair<const test::PngLayout*, test::PngWriting> declined[] = {
        {&grey, {}}, {&palette, {}}, {&deep, {}}, {&rgb, interlaced}, {&rgb, keyed}};
    for (const auto& [layout, writing] : declined) {
        PngCodec::Picture picture;
        EXPECT_FALSE(PngCodec::decodeCommon(written(*layout, writing), picture))
            << layout->colorType;
        EXPECT_TRUE(create<Image>(path_)) << layout->colorType;
    }

    const std::vector<std::uint8_t> sound = written(layoutOf(rgba, 3));
    PngCodec::Picture picture;
    ASSERT_TRUE(PngCodec::decodeCommon(sound, picture));
    constexpr std::size_t kAfterHeader = 8 + 25;  // the signature and IHDR
    std::vector<std::uint8_t> damaged = sound;
    damaged[kAfterHeader + 10] ^= 0x10;  // a byte of the first IDAT's data
    std::vector<std::uint8_t> truncated(sound.begin(), sound.begin() + sound.size() / 2);
    // An empty chunk of a critical type nobody knows, with its CRC right.
    const std::uint8_t type[] = {'Z', 'Z', 'Z', 'Z'};
    const uLong crc = crc32(0, type, 4);
    const std::uint8_t unknown[] = {0,
                                    0,
                                    0,
                                    0,
                                    'Z',
                                    'Z',
                                    'Z',
                                    'Z',
                                    std::uint8_t(crc >> 24),
                                    std::uint8_t(crc >> 16),
                                    std::uint8_t(crc >> 8),
                                    std::uint8_t(crc)};
    std::vector<std::uint8_t> unknownCritical = sound;
    unknownCritical.insert(unknownCritical.begin() + kAfterHeader, std::begin(unknown),
                           std::end(unknown));
    for (const auto* bytes : {&damaged, &truncated, &unknownCritical}) {
        EXPECT_FALSE(PngCodec::decodeCommon(*bytes, picture));
        EXPECT_FALSE(create<Image>(*bytes));
    }
}

constexpr int kWindowWidth = 720;
constexpr int kWindowHeight = 1280;

// A picture as large as the window, large enough to be deflated in parts.
std::vector<std::uint8_t> windowRgba(bool opaque) {
    std::vector<std::uint8_t> window;
    for (int y = 0; y < kWindowHeight; ++y) {
        for (int x = 0; x < kWindowWidth; ++x) {
            for (int k = 0; k < 4; ++k) {
                window.push_back(k == 3 && opaque ? 255 : sample(x, y, k));
            }
        }
    }
    return window;
}

// The picture libpng reads from a PNG as straight RGBA; empty when it cannot, and `opaque`
// telling whether the file had no alpha.
std::vector<std::uint8_t> readByLibpng(const std::vector<std::uint8_t>& png, bool& opaque) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return {};
    }
    opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> read(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) {
        return {};
    }
    return read;
}

// What the encoder writes is read back exactly by libpng: RGB for opaque pictures, RGBA
// otherwise, for flat pictures and detailed ones alike (they are filtered differently), and for
// window-sized ones, filtered and deflated in parts where the machine has threads for them.
TEST_F(PngCodecTest, WritesFilesLibpngReadsBackExactly) {
    std::vector<std::uint8_t> flat(std::size_t(kWidth) * kHeight * 4, 90);
    for (std::size_t i = 3; i < flat.size(); i += 4) {
        flat[i] = 255;
    }
    for (const auto& [rgba, opaque] : {std::pair{pictureRgba(3), true},
                                       std::pair{pictureRgba(4), false}, std::pair{flat, true}}) {
        bool readOpaque = false;
        EXPECT_EQ(readByLibpng(PngCodec::encode(rgba.data(), kWidth, kHeight, opaque), readOpaque),
                  rgba);
        EXPECT_EQ(readOpaque, opaque);
    }
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "window-sized, opaque" : "window-sized, with alpha");
        const std::vector<std::uint8_t> window = windowRgba(opaque);
        bool readOpaque = !opaque;
        EXPECT_EQ(readByLibpng(PngCodec::encode(window.data(), kWindowWidth, kWindowHeight, opaque),
                               readOpaque),
                  window);
        EXPECT_EQ(readOpaque, opaque);
    }
}

// Opaque pixels laid as cairo lays them (blue, green, red, alpha) give the very file their
// straight RGBA gives, whether the picture goes in one part or in several; pixels with alpha
// laid so are declined, as are pixels too few for the picture.
TEST_F(PngCodecTest, EncodesCairosOpaquePixelsAsStraightOnes) {
    const auto swapRedAndBlue = [](std::vector<std::uint8_t> pixels) {
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            std::swap(pixels[i], pixels[i + 2]);
        }
        return pixels;
    };
    const std::vector<std::uint8_t> small = pictureRgba(3);
    EXPECT_EQ(PngCodec::encode(swapRedAndBlue(small).data(), kWidth, kHeight, true,
                               PngCodec::PixelOrder::Bgra),
              PngCodec::encode(small.data(), kWidth, kHeight, true));
    const std::vector<std::uint8_t> window = windowRgba(true);
    EXPECT_EQ(PngCodec::encode(swapRedAndBlue(window).data(), kWindowWidth, kWindowHeight, true,
                               PngCodec::PixelOrder::Bgra),
              PngCodec::encode(window.data(), kWindowWidth, kWindowHeight, true));
    EXPECT_TRUE(
        PngCodec::encode(small.data(), kWidth, kHeight, false, PngCodec::PixelOrder::Bgra).empty());
    std::vector<std::uint8_t> tooFew(std::size_t(kWidth) * kHeight * 4 - 1, 255);
    EXPECT_EQ(PngCodec::writeFile(path_, tooFew, kWidth, kHeight, true),
              "the pixels do not fill the picture");
    EXPECT_FALSE(fs::exists(path_));
}

}  // namespace
}  // namespace nubo
