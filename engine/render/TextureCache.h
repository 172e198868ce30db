#pragma once

#include <string>
#include <unordered_map>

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
    void removeAllTextures() { textures_.clear(); }
    std::size_t size() const { return textures_.size(); }

private:
    TextureCache();

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace nubo
