#include "engine/render/TextureCache.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/SideBySide.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"
#include "engine/scene/Director.h"

namespace nubo {

namespace {

// The picture in a file ready for a texture, when the fast decoder takes it. Touches nothing
// shared, logs nothing and throws nothing, so that it may run on any thread; running out of
// memory leaves the picture to addImage.
std::optional<Texture::Premultiplied> decodeQuietly(const std::string& path) {
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        PngCodec::Picture picture;
        if (!PngCodec::decodeCommon(bytes, picture)) {
            return std::nullopt;
        }
        return Texture::Premultiplied::of(picture.width, picture.height, std::move(picture.rgba));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Every file's picture, decoded on up to `threads` threads taking the next file in turn.
std::vector<std::optional<Texture::Premultiplied>> decodeSideBySide(
    const std::vector<std::string>& paths, unsigned threads) {
    std::vector<std::optional<Texture::Premultiplied>> pictures(paths.size());
    SideBySide::run(paths.size(), threads,
                    [&](std::size_t i) { pictures[i] = decodeQuietly(paths[i]); });
    return pictures;
}

// The pixels of the picture in a PNG file, as its header gives them, or 0 when the file is not
// one: what decoding it costs grows with them, whatever size its compressed bytes are.
std::uintmax_t pixelsOf(const std::string& path) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the header chunk's length and name, then its width and height.
    static constexpr std::size_t kSizeAt = 16;
    unsigned char head[kSizeAt + 8] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(head), sizeof head) ||
        !std::equal(std::begin(kSignature), std::end(kSignature), head)) {
        return 0;
    }
    auto bigEndian = [&](std::size_t at) {
        return std::uintmax_t{head[at]} << 24 | std::uintmax_t{head[at + 1]} << 16 |
               std::uintmax_t{head[at + 2]} << 8 | std::uintmax_t{head[at + 3]};
    };
    return bigEndian(kSizeAt) * bigEndian(kSizeAt + 4);
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

TextureCache::TextureCache() {
    Director::getInstance().addPurgeHandler([this] { removeUnusedTextures(); });
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

Texture* TextureCache::addImage(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) {
        return it->second.get();
    }
    RefPtr<Image> image = create<Image>(path);
    if (!image) {
        Log::print("texture: cannot decode %s", file.c_str());
        return nullptr;
    }
    RefPtr<Texture> texture = create<Texture>(std::move(*image));
    if (!texture) {
        return nullptr;
    }
    textures_.emplace(path, texture);
    return texture.get();
}

void TextureCache::preload(const std::vector<std::string>& files) {
    std::vector<std::string> paths;
    std::uintmax_t pixels = 0;
    for (const std::string& file : files) {
        std::string path = FileUtils::getInstance().findFile(file);
        if (path.empty() || textures_.contains(path) ||
            std::find(paths.begin(), paths.end(), path) != paths.end()) {
            continue;
        }
        // A header claiming more than would keep every thread busy counts no more, so that a
        // damaged one cannot wrap the sum.
        pixels += std::min(pixelsOf(path), kPixelsPerDecodeThread * kMaxDecodeThreads);
        paths.push_back(std::move(path));
    }
    const std::uintmax_t helpersWorthIt = pixels / kPixelsPerDecodeThread;
    const unsigned threads = static_cast<unsigned>(
        std::min<std::uintmax_t>({std::max(1u, std::thread::hardware_concurrency()),
                                  kMaxDecodeThreads, paths.size(), 1 + helpersWorthIt}));
    // Alone, the frame's thread decodes them as soon when they are asked for.
    if (threads < 2) {
        return;
    }
    std::vector<std::optional<Texture::Premultiplied>> pictures = decodeSideBySide(paths, threads);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        RefPtr<Texture> texture = pictures[i] ? create<Texture>(std::move(*pictures[i])) : nullptr;
        if (texture) {
            textures_.emplace(paths[i], texture);
        }
    }
}

}  // namespace nubo
