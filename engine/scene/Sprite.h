#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace nubo {

// An image on screen: a texture (or part of one) with the node's anchor, transform, opacity and
// tint. A sprite whose file is missing still exists, empty and of size zero, so that callers
// can place it without checking; the missing file is logged once.
class Sprite : public Node {
public:
    static Sprite* create() { return nubo::create<Sprite>(); }
    static Sprite* create(const std::string& file) { return nubo::create<Sprite>(file); }
    static Sprite* createWithTexture(Texture* texture) { return nubo::create<Sprite>(texture); }

    bool init() override;
    bool init(const std::string& file);
    bool init(Texture* texture);

    // Replaces the image, keeping position, anchor and transform; the size follows the image.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // The part of the texture shown, in texture pixels from the top-left corner.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    // The file the current image came from ("" for textures made in code).
    const std::string& getFileName() const { return fileName_; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    std::string fileName_;
};

}  // namespace nubo
