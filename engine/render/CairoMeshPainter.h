#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/render/TexturedTriangles.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace nubo {

// Paints textured triangles through cairo: each triangle is filled with the texture through the
// affine map that takes its positions to its texture coordinates. The triangles are filled
// without antialiasing so that the pixels along a shared edge belong to exactly one of the two
// triangles: antialiased neighbours would each cover such a pixel partly and leave a faint seam.
// A faded mesh is drawn into a group first and faded as a whole, so that where triangles meet
// or fold over one another nothing is darker or lighter than the rest.
class CairoMeshPainter {
public:
    // `toDevice` maps the mesh's positions to the surface's pixels. Indices past the vertices
    // and triangles without area are left out.
    static void paint(cairo_t* cr, cairo_surface_t* texture, const AffineTransform& toDevice,
                      const TexturedTriangles& mesh, float opacity);
};

}  // namespace nubo
