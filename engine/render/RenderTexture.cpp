/*
 * Draws node subtrees into a texture through a renderer of its own, then shows that texture as a
 * node through whichever renderer draws the scene. A drawing_ flag pairs begin() with end(): calls
 * out of order are logged and ignored. The other methods use the texture and renderer unchecked,
 * so init() must have succeeded first.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"

namespace nubo {

bool RenderTexture::init(int width, int height) {
    texture_ = nubo::create<Texture>(width, height);
    if (!texture_) {
        return false;
    }
    // The renderer gets a bare pointer; texture_ is declared before renderer_, so it is released
    // after it.
    renderer_ = CairoRenderer::createForTexture(texture_.get());
    if (!renderer_) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(texture_->getContentSize());
    return true;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    return nubo::create<RenderTexture>(width, height);
}

void RenderTexture::begin() {
    if (drawing_) {
        Log::print("render texture: begin() while already drawing");
        return;
    }
    drawing_ = true;
    renderer_->beginFrame();
}

void RenderTexture::visit(Node* node) {
    visit(node, AffineTransform::identity());
}

void RenderTexture::visit(Node* node, const AffineTransform& parentTransform) {
    if (!drawing_) {
        Log::print("render texture: visit() outside begin() and end()");
        return;
    }
    if (node) {
        node->visit(*renderer_, parentTransform, 1.0f);
    }
}

void RenderTexture::end() {
    if (!drawing_) {
        Log::print("render texture: end() without begin()");
        return;
    }
    drawing_ = false;
    renderer_->finish();
}

void RenderTexture::clear(Color4B color) {
    // drawing_ is not consulted, so this runs the same inside or outside begin() and end().
    renderer_->clear(color);
    renderer_->finish();
}

bool RenderTexture::saveToFile(const std::string& path) const {
    RefPtr<Image> image = texture_->toImage();
    return image && image->saveToPNG(path);
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (opacity <= 0) {
        return;
    }
    const Size& picture = texture_->getContentSize();
    const Size& content = getContentSize();
    Vec2 anchor = getAnchorPoint();
    AffineTransform toAnchor = AffineTransform::identity();
    // Lines up both anchor points: a 300 wide picture in 100 wide content with anchor 0.5 shifts
    // by -100, spanning -100 to 200 around the content's centre at 50.
    toAnchor.tx = anchor.x * (content.width - picture.width);
    toAnchor.ty = anchor.y * (content.height - picture.height);
    renderer.drawTexture(*texture_, Rect({0, 0}, picture), transform * toAnchor, opacity,
                         getColor());
}

}  // namespace nubo
