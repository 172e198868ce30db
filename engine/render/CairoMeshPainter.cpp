/*
 * Draws textured triangle meshes into a cairo context by one of two routes. paintDirectly()
 * rasterises into the target's pixels and applies the tint itself; when it returns false the
 * caller has to use paint(), which takes no tint and so needs a texture tinted beforehand. paint()
 * gives cairo a separate texture mapping for each triangle, worked out by triangleMap(). Both
 * routes walk the mesh through forEachTriangle(), so they skip the same bad indices.
 */
#include "engine/render/CairoMeshPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/DirectTarget.h"
#include "engine/render/TriangleRasterizer.h"

namespace nubo {

namespace {

// The affine map taking the triangle (p0, p1, p2) onto (t0, t1, t2); none when either has no
// area to speak of.
std::optional<cairo_matrix_t> triangleMap(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2) {
    // e and f are the triangle's edges from p0; u and v are the matching edges from t0 in the
    // texture.
    double ex = p1.x - p0.x, ey = p1.y - p0.y;
    double fx = p2.x - p0.x, fy = p2.y - p0.y;
    double det = ex * fy - ey * fx;
    double ux = t1.x - t0.x, uy = t1.y - t0.y;
    double vx = t2.x - t0.x, vy = t2.y - t0.y;
    // Both values are twice a signed area. The first is the divisor below; the second being zero
    // would give a map without an inverse, which cairo rejects by putting the pattern, and then
    // the context, into an error state. For positions (0,0), (10,0), (0,10) and texture points
    // (0,0), (20,0), (0,20), det is 100 and the map scales by 2 both ways.
    if (std::abs(det) < 1e-9 || std::abs(ux * vy - uy * vx) < 1e-9) {
        return std::nullopt;
    }
    // Solve M * (e, f) = (u, v) for the linear part, then place p0 on t0.
    double xx = (ux * fy - vx * ey) / det;
    double xy = (vx * ex - ux * fx) / det;
    double yx = (uy * fy - vy * ey) / det;
    double yy = (vy * ex - uy * fx) / det;
    cairo_matrix_t m;
    cairo_matrix_init(&m, xx, yx, xy, yy, t0.x - xx * p0.x - xy * p0.y,
                      t0.y - yx * p0.x - yy * p0.y);
    return m;
}

// Needs at least one point; paint() returns early for an empty mesh. Vertices that no triangle
// uses widen the box too.
Rect boundsOf(std::span<const Vec2> points) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (Vec2 p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Calls `visit(a, b, c)` with the vertex indices of every triangle whose indices are in range.
template <class Visit>
void forEachTriangle(const TexturedTriangles& mesh, Visit visit) {
    // A vertex counts only if it has both a position and a texture coordinate.
    const std::size_t vertexCount = std::min(mesh.positions.size(), mesh.texCoords.size());
    // Leftover indices are ignored: seven make two triangles. Adding to i avoids the wrap-around
    // that size() - 2 would have on an empty list.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint16_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < vertexCount && b < vertexCount && c < vertexCount) {
            visit(a, b, c);
        }
    }
}

void fillTriangles(cairo_t* cr, cairo_pattern_t* pattern, const TexturedTriangles& mesh) {
    forEachTriangle(mesh, [&](std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        auto map = triangleMap(mesh.positions[a], mesh.positions[b], mesh.positions[c],
                               mesh.texCoords[a], mesh.texCoords[b], mesh.texCoords[c]);
        if (!map) {
            return;
        }
        // A cairo pattern matrix goes from user space to the pattern, which is why the map runs
        // from positions to texture coordinates. It relies on paint() having set the mesh's matrix
        // on the context already.
        cairo_pattern_set_matrix(pattern, &*map);
        cairo_move_to(cr, mesh.positions[a].x, mesh.positions[a].y);
        cairo_line_to(cr, mesh.positions[b].x, mesh.positions[b].y);
        cairo_line_to(cr, mesh.positions[c].x, mesh.positions[c].y);
        cairo_close_path(cr);
        cairo_set_source(cr, pattern);
        // Filling also clears the path, so the next triangle starts from an empty one.
        cairo_fill(cr);
    });
}

}  // namespace

bool CairoMeshPainter::paintDirectly(cairo_t* cr, cairo_surface_t* texture,
                                     const AffineTransform& toDevice, const TexturedTriangles& mesh,
                                     float opacity, Color3B tint) {
    std::optional<DirectTarget> direct = DirectTarget::open(cr, texture);
    if (!direct) {
        return false;
    }
    if (opacity <= 0 || direct->clip.empty()) {
        // True means handled: nothing would show, so the caller must not go on to paint().
        return true;
    }
    TriangleRasterizer rasterizer(direct->target, direct->texture, std::move(direct->clip),
                                  direct->blend, std::min(opacity, 1.0f), tint);
    // The right-hand transform applies first: mesh to device, then device to the target's own
    // pixels.
    AffineTransform toPixels = direct->fromDevice * toDevice;
    forEachTriangle(mesh, [&](std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        rasterizer.fill(toPixels.apply(mesh.positions[a]), toPixels.apply(mesh.positions[b]),
                        toPixels.apply(mesh.positions[c]), mesh.texCoords[a], mesh.texCoords[b],
                        mesh.texCoords[c]);
    });
    direct->markDrawn();
    return true;
}

void CairoMeshPainter::paint(cairo_t* cr, cairo_surface_t* texture, const AffineTransform& toDevice,
                             const TexturedTriangles& mesh, float opacity) {
    if (mesh.positions.empty() || opacity <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_matrix_t device;
    cairo_matrix_init(&device, toDevice.a, toDevice.b, toDevice.c, toDevice.d, toDevice.tx,
                      toDevice.ty);
    cairo_set_matrix(cr, &device);
    const bool faded = opacity < 1;
    // The caller's blend mode applies once, when the finished group is painted back; inside the
    // group the triangles are simply laid over an empty layer. Without a fade they use the
    // caller's mode directly.
    const cairo_operator_t blend = cairo_get_operator(cr);
    if (faded) {
        // The group only needs to be as large as the mesh.
        Rect bounds = boundsOf(mesh.positions);
        cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.size.width, bounds.size.height);
        cairo_clip(cr);
        // At opacity 0.5, two overlapping opaque triangles faded one by one would cover 75 percent
        // where they meet; through the group it is 50 percent everywhere.
        cairo_push_group(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(texture);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    // Samples past the texture's edge repeat the edge texels, so bilinear filtering does not blend
    // the mesh's rim with transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    fillTriangles(cr, pattern, mesh);
    cairo_pattern_destroy(pattern);
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, blend);
        cairo_paint_with_alpha(cr, opacity);
    }
    // Drops the matrix, clip and antialiasing set here, leaving the caller's state as it was.
    cairo_restore(cr);
}

}  // namespace nubo
