#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace nubo {

TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

TextureCache::TextureCache() {
    Director::getInstance().addPurgeHandler([this] { removeAllTextures(); });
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

}  // namespace nubo
