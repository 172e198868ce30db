#pragma once

#include <functional>
#include <vector>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color3B.h"
#include "engine/math/Color4B.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/TexturedTriangles.h"

namespace nubo {

class Node;
class Texture;
class TileGrid;

// What draws a frame. The director hands it the running scene once per frame when attached;
// nodes call the drawing operations from their draw() with their world transform.
// Node space is y up; texture rectangles are in texture pixels from the top-left corner.
class Renderer {
public:
    // How new drawing combines with what is already there. Additive is what glowing particle
    // descriptions ask for; skeletons may give each slot any of these.
    enum class Blend {
        Normal,
        Additive,
        Multiply,
        Screen,
        Darken,
        Lighten,
        Overlay,
        HardLight,
        Difference
    };

    virtual ~Renderer() = default;

    // Clears the target and draws the scene's subtree.
    virtual void renderScene(Node& scene) = 0;

    // Draws the part `source` of a texture as a quad covering (0, 0)–(source width, source
    // height) in node space, faded by opacity (0–1) and multiplied by tint (white = as drawn).
    virtual void drawTexture(const Texture& texture, const Rect& source,
                             const AffineTransform& transform, float opacity, Color3B tint) = 0;
    // Draws textured triangles: each triangle of `mesh` shows the texture pixels its texture
    // coordinates span, mapped onto its positions in node space, with opacity and tint as for
    // drawTexture. Neighbouring triangles meet without a seam.
    virtual void drawTriangles(const Texture& texture, const TexturedTriangles& mesh,
                               const AffineTransform& transform, float opacity, Color3B tint) = 0;
    // A straight segment of the given width in node units, with round caps.
    virtual void drawSegment(Vec2 from, Vec2 to, float width, Color4B color,
                             const AffineTransform& transform) = 0;
    virtual void fillPolygon(const std::vector<Vec2>& points, Color4B color,
                             const AffineTransform& transform) = 0;
    // Restricts drawing to a rectangle in node space until the matching popClip().
    virtual void pushClip(const Rect& rect, const AffineTransform& transform) = 0;
    virtual void popClip() = 0;
    // Applies to the drawing that follows until changed; every frame starts Normal.
    virtual void setBlend(Blend blend) = 0;

    // Draws what `drawContent` draws cut into the grid's tiles over the whole target, each
    // tile scaled about its own centre by its factor.
    // `drawContent` draws with the renderer it is given, which may be asked for what it would
    // draw before it draws.
    virtual void drawWithGrid(const TileGrid& grid,
                              const std::function<void(Renderer&)>& drawContent) = 0;
};

}  // namespace nubo
