#pragma once

#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Color4B.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace nubo {

class CairoRenderer;

// A texture that nodes are drawn into. Drawing blends over what the texture already holds
// unless clear() is asked for, so a new shot can be laid over the previous one. As a node it
// shows its texture centred on its position, the right way up. A content size other than the
// texture's keeps the texture's anchor point on the node's: the content size then only says how
// large the node counts as, for callers that fit part of the picture somewhere.
class RenderTexture : public Node {
public:
    // Out of line, so that code holding render textures need not see the renderer inside.
    RenderTexture();
    static RenderTexture* create(int width, int height);

    using Node::init;
    bool init(int width, int height);

    // Drawing goes between begin() and end(); visit() draws a node and its subtree with the
    // node's own transform taken from the texture's bottom-left corner, or below the given
    // transform of its parent (its node-to-world transform draws the node where it shows on a
    // window-sized texture).
    void begin();
    void visit(Node* node);
    void visit(Node* node, const AffineTransform& parentTransform);
    void end();
    void clear(Color4B color);

    Texture* getTexture() const { return texture_.get(); }

    // Writes the texture as an RGBA PNG to exactly this path; false (and a log line) on failure.
    bool saveToFile(const std::string& path) const;

    using Node::visit;
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    ~RenderTexture() override;

private:
    RefPtr<Texture> texture_;
    std::unique_ptr<CairoRenderer> renderer_;
    bool drawing_ = false;
};

}  // namespace nubo
