/*
 * Ties a node's content size to the image it shows. Both setTexture() overloads reset the shown
 * part to the whole texture, so setTextureRect() has to come after them. A null texture gives a
 * zero size and draws nothing.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace nubo {

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file) {
    init();
    setTexture(file);
    return true;
}

bool Sprite::init(Texture* texture) {
    init();
    setTexture(texture);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    fileName_ = file;
    Texture* texture = TextureCache::getInstance().addImage(file);
    texture_ = texture;
    Size size = texture ? texture->getContentSize() : Size{};
    textureRect_ = Rect({0, 0}, size);
    setContentSize(size);
}

void Sprite::setTexture(Texture* texture) {
    // A texture handed in directly has no file, so the previous image's name must not linger.
    fileName_.clear();
    texture_ = texture;
    Size size = texture ? texture->getContentSize() : Size{};
    textureRect_ = Rect({0, 0}, size);
    setContentSize(size);
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    // The size follows the part shown, not the whole texture.
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (texture_ && opacity > 0) {
        renderer.drawTexture(*texture_, textureRect_, transform, opacity, getColor());
    }
}

}  // namespace nubo
