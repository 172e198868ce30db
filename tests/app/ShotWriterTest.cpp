#include "app/ShotWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/TestTempDir.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"

namespace nubo {
namespace {

struct Shot {
    std::string name;
    int width;
    int height;
    bool opaque;
};

// Detailed straight pixels, so that the file is filtered row on row above.
Texture::Premultiplied frameOf(const Shot& shot) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned noise = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
            rgba.insert(rgba.end(), {std::uint8_t(noise >> 8), std::uint8_t(x * 3 + y),
                                     std::uint8_t(noise >> 16),
                                     std::uint8_t(shot.opaque ? 255 : 40 + noise % 200)});
        }
    }
    return Texture::Premultiplied::of(shot.width, shot.height, std::move(rgba));
}

std::vector<std::uint8_t> straight(Texture::Premultiplied frame) {
    Texture::straightenInPlace(frame.argb);
    return frame.argb;
}

PngCodec::Picture readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    PngCodec::Picture picture;
    PngCodec::decodeCommon(bytes, picture);
    return picture;
}

// Shots taken in quick succession are written side by side, a large one first so that the small
// ones after it are done before it, and one that cannot be written among them: every one is
// handed back once, in the order it was taken, however the writers finish, and each file holds
// its frame's pixels made straight.
TEST(ShotWriterTest, HandsShotsBackInTheOrderTakenWithTheirPixels) {
    TestTempDir folder;
    const std::vector<Shot> shots = {
        {"large.png", 720, 1280, true},     {"small.png", 31, 17, true},
        {"missing/folder.png", 8, 8, true}, {"alpha.png", 23, 41, false},
        {"wide.png", 300, 2, true},         {"last.png", 1, 1, false}};
    std::vector<ShotWriter::Written> collected;
    {
        ShotWriter writer;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            writer.write(frameOf(shots[i]), folder.file(shots[i].name), static_cast<int>(i));
        }
        while (collected.size() < shots.size()) {
            for (ShotWriter::Written& written : writer.collect(false)) {
                collected.push_back(std::move(written));
            }
        }
        EXPECT_TRUE(writer.collect(true).empty());
    }
    ASSERT_EQ(collected.size(), shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(shots[i].name);
        EXPECT_EQ(collected[i].path, folder.file(shots[i].name));
        EXPECT_EQ(collected[i].line, static_cast<int>(i));
        if (shots[i].name == "missing/folder.png") {
            EXPECT_FALSE(collected[i].error.empty());
            continue;
        }
        EXPECT_EQ(collected[i].error, "");
        const PngCodec::Picture picture = readPng(collected[i].path);
        EXPECT_EQ(picture.width, shots[i].width);
        EXPECT_EQ(picture.rgba, straight(frameOf(shots[i])));
    }
}

// A frame handed back for the next shot holds the memory of one written, and the writer still
// writes what is queued when it goes.
TEST(ShotWriterTest, ReusesWrittenFramesAndWritesTheQueueBeforeItGoes) {
    TestTempDir folder;
    const Shot shot{"shot.png", 64, 48, true};
    {
        ShotWriter writer;
        EXPECT_TRUE(writer.spareFrame().argb.empty());
        Texture::Premultiplied first = frameOf(shot);
        const std::uint8_t* memory = first.argb.data();
        writer.write(std::move(first), folder.file("first.png"), 1);
        EXPECT_EQ(writer.collect(true).size(), 1u);
        EXPECT_EQ(writer.spareFrame().argb.data(), memory);
        for (int i = 0; i < 4; ++i) {
            writer.write(frameOf(shot), folder.file("queued" + std::to_string(i) + ".png"), i);
        }
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(readPng(folder.file("queued" + std::to_string(i) + ".png")).rgba,
                  straight(frameOf(shot)));
    }
}

}  // namespace
}  // namespace nubo
