#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Color3B.h"
#include "engine/render/TexturedTriangles.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace nubo {

// Paints textured triangles into a cairo context: each triangle is filled with the texture
// through the affine map that takes its positions to its texture coordinates, and the pixels
// along a shared edge belong to exactly one of the two triangles (antialiased neighbours would
// each cover such a pixel partly and leave a faint seam).
//
// Where the context draws normally or additively into an image within pixel-aligned clips, as
// the game's scenes do, the triangles are rasterised straight into the pixels, tinted and faded
// on the way. Otherwise cairo fills them without antialiasing from a tinted copy, a faded mesh
// going through a group so that it fades as a whole.
class CairoMeshPainter {
public:
    // `toDevice` maps the mesh's positions to the surface's pixels. Indices past the vertices
    // and triangles without area are left out. False when the context is not one the direct
    // path can draw into; nothing has been drawn then.
    static bool paintDirectly(cairo_t* cr, cairo_surface_t* texture,
                              const AffineTransform& toDevice, const TexturedTriangles& mesh,
                              float opacity, Color3B tint);
    // Through cairo, from an already tinted texture.
    static void paint(cairo_t* cr, cairo_surface_t* texture, const AffineTransform& toDevice,
                      const TexturedTriangles& mesh, float opacity);
};

}  // namespace nubo
