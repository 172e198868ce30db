#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/JpegPicture.h"

namespace nubo {
namespace {

class TextureCacheFiles : public ::testing::Test {
protected:
    TextureCacheFiles() {
        FileUtils::getInstance().addSearchPath(dir.path().string());
        Log::clearHistory();
        MissingLookups::clear();
    }
    ~TextureCacheFiles() override { FileUtils::getInstance().clearSearchPaths(); }

    // A picture of its own for each seed, so that pictures swapped between files show.
    void writePicture(const std::string& name, int seed) {
        RefPtr<Image> picture = create<Image>(13, 9);
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                picture->setPixel(
                    x, y,
                    {static_cast<std::uint8_t>(seed * 40 + x), static_cast<std::uint8_t>(y * 20),
                     static_cast<std::uint8_t>(seed),
                     static_cast<std::uint8_t>(x == 0 ? 128 : 255)});
            }
        }
        ASSERT_TRUE(picture->saveToPNG(dir.file(name)));
    }

    static bool samePixels(const Texture& texture, const std::string& path) {
        RefPtr<Image> shown = texture.toImage();
        RefPtr<Image> decoded = create<Texture>(*create<Image>(path))->toImage();
        return shown && decoded && shown->dataSize() == decoded->dataSize() &&
               std::equal(shown->data(), shown->data() + shown->dataSize(), decoded->data());
    }

    TestTempDir dir;
};

// Preloading decodes the pictures side by side into the cache, each under its own name, and
// leaves what it cannot take to addImage, which reads it or says what is wrong as before.
TEST_F(TextureCacheFiles, PreloadCachesEveryPictureItTakesAndLeavesTheRestToAddImage) {
    const std::vector<std::string> pictures = {"a.png", "b.png", "c.png", "d.png", "e.png"};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        writePicture(pictures[i], static_cast<int>(i));
    }
    const std::vector<std::uint8_t> jpeg = test::jpegPicture(
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}, 16);
    dir.write("photo.jpg", std::string(jpeg.begin(), jpeg.end()));
    dir.write("broken.png", "not a picture");

    TextureCache& cache = TextureCache::getInstance();
    const std::size_t before = cache.size();
    std::vector<std::string> asked = pictures;
    asked.insert(asked.end(), {"photo.jpg", "broken.png", "missing.png", "a.png"});
    cache.preload(asked);
    EXPECT_EQ(cache.size(), before + pictures.size());
    EXPECT_TRUE(Log::history().empty());
    EXPECT_TRUE(MissingLookups::empty());

    for (const std::string& name : pictures) {
        Texture* texture = cache.addImage(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_TRUE(samePixels(*texture, dir.file(name))) << name;
    }
    EXPECT_EQ(cache.size(), before + pictures.size());
    EXPECT_NE(cache.addImage("photo.jpg"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_TRUE(Log::contains("broken.png"));
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(MissingLookups::all(),
              (std::vector<std::string>{"unreadable file " + dir.file("broken.png"),
                                        "file missing.png"}));
}

}  // namespace
}  // namespace nubo
