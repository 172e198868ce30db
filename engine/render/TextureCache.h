#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace nubo {

// Textures by resolved file path, decoded once. The director's "drop cached data" empties it;
// textures still used by sprites live on through their references.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture for an image file found through the search paths, or nullptr (logged) when
    // the file is missing or cannot be decoded.
    Texture* addImage(const std::string& file);
    // Decodes the pictures of these files not cached yet side by side on several threads and
    // caches them, so that a scene built from many pictures waits for the slowest of them rather
    // than for all in turn. A file that is missing, or not in a layout the fast decoder takes,
    // is skipped without a word: addImage reads it, or reports it, when it is asked for.
    void preload(const std::vector<std::string>& files);
    void removeAllTextures() { textures_.clear(); }
    std::size_t size() const { return textures_.size(); }

    // At most this many threads decode at once, the calling one among them.
    static constexpr unsigned kMaxDecodeThreads = 8;

private:
    TextureCache();

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace nubo
