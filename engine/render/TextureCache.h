#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace nubo {

// Textures by resolved file path, decoded once. The director's "drop cached data" drops the
// textures nothing else holds; one still in use (the loading cover's, as a switch drops the
// cached data behind it) stays, since dropping it would free nothing and only have its next use
// decode it again.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture for an image file found through the search paths, or nullptr (logged) when
    // the file is missing or cannot be decoded.
    Texture* addImage(const std::string& file);
    // Decodes the pictures of these files not cached yet side by side on several threads and
    // caches them, so that a scene built from large pictures waits for the slowest of them
    // rather than for all in turn; pictures too small to be worth a thread are left alone. A file
    // that is missing, or not in a layout the fast decoder takes, is skipped without a word:
    // addImage reads it, or reports it, when it is asked for.
    void preload(const std::vector<std::string>& files);
    void removeUnusedTextures();
    std::size_t size() const { return textures_.size(); }

    // At most this many threads decode at once, the calling one among them, and one more
    // only for each this many pixels of pictures (a quarter of a millisecond of decoding, a
    // few times what starting a thread and handing its pictures over costs): a few small
    // pictures decode sooner on the calling thread. Pixels, not bytes of files, since that is
    // what decoding costs: art in few colours compresses to a fraction of its size.
    static constexpr unsigned kMaxDecodeThreads = 8;
    static constexpr std::uintmax_t kPixelsPerDecodeThread = 64 * 1024;

private:
    TextureCache();

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace nubo
