#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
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

    // A picture of its own for each seed, so that pictures swapped between files show; at the
    // `side` of 200, a few of them are worth decoding side by side.
    void writePicture(const std::string& name, int seed, int side = 200) {
        RefPtr<Image> picture = create<Image>(side, side);
        std::uint32_t noise = 2654435761u * static_cast<std::uint32_t>(seed + 1);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                noise = noise * 1664525u + 1013904223u;
                picture->setPixel(
                    x, y,
                    {static_cast<std::uint8_t>(noise >> 24), static_cast<std::uint8_t>(noise >> 16),
                     static_cast<std::uint8_t>(noise >> 8),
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

// A few small pictures decode sooner on the frame's thread than threads start: they are left
// to addImage.
TEST_F(TextureCacheFiles, PicturesTooSmallForAThreadAreLeftToAddImage) {
    writePicture("small1.png", 1, 16);
    writePicture("small2.png", 2, 16);
    TextureCache& cache = TextureCache::getInstance();
    const std::size_t before = cache.size();
    cache.preload({"small1.png", "small2.png"});
    EXPECT_EQ(cache.size(), before);
}

// Dropping cached data lets go of the textures nothing else holds and keeps those in use, which
// it could not free anyway: their next use finds them decoded.
TEST_F(TextureCacheFiles, DroppingCachedDataKeepsOnlyTexturesInUse) {
    writePicture("held.png", 1, 8);
    writePicture("loose.png", 2, 8);
    TextureCache& cache = TextureCache::getInstance();
    // As between frames: the pool lets go of what the frame made.
    auto dropCachedData = [] {
        AutoreleasePool::instance().drain();
        Director::getInstance().purgeCachedData();
    };
    dropCachedData();
    const std::size_t before = cache.size();
    RefPtr<Texture> held = cache.addImage("held.png");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(cache.addImage("loose.png"), nullptr);
    dropCachedData();
    EXPECT_EQ(cache.size(), before + 1);
    EXPECT_EQ(cache.addImage("held.png"), held.get());
    held = nullptr;
    dropCachedData();
    EXPECT_EQ(cache.size(), before);
}

}  // namespace
}  // namespace nubo
