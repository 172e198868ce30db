#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/QuadRasterizer.h"
#include "tests/engine/render/RasterTestSupport.h"

namespace nubo {
namespace {

using Blend = QuadRasterizer::Blend;
using Kernel = QuadRasterizer::Kernel;
using test::argb;
using test::background;
using test::patternedTexture;
using test::Pixels;

constexpr int kSide = 96;
const std::vector<PixelBox> kWholeTarget{{0, 0, kSide, kSide}};
constexpr Color3B kUntinted{255, 255, 255};

struct QuadCase {
    const char* label;
    Blend blend;
    float opacity;
    Color3B tint;
    Rect source;  // within the patterned texture
    float scale;
    float rotation;  // degrees, about the source's centre
    Vec2 centre;     // where the source's centre lands on the target
    std::vector<PixelBox> clip = kWholeTarget;
};

void PrintTo(const QuadCase& c, std::ostream* os) {
    *os << c.label;
}

// Texture pixels to target pixels for the case.
AffineTransform placement(const QuadCase& c) {
    const float radians = c.rotation * std::numbers::pi_v<float> / 180;
    const float cosine = std::cos(radians) * c.scale, sine = std::sin(radians) * c.scale;
    const Vec2 middle{c.source.midX(), c.source.midY()};
    const AffineTransform turn{cosine, sine, -sine, cosine, c.centre.x, c.centre.y};
    return turn * AffineTransform{1, 0, 0, 1, -middle.x, -middle.y};
}

void drawQuad(const QuadCase& c, Pixels& texture, Pixels& target, Kernel kernel) {
    QuadRasterizer(target.rows(), texture.rows(), c.clip, c.blend, c.opacity, c.tint, kernel)
        .fill(c.source, placement(c));
}

// The texture ringed by `border` clear texels on every side.
Pixels withClearBorder(const Pixels& texture, int border) {
    Pixels bordered(texture.width + 2 * border, texture.height + 2 * border, 1);
    for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x) {
            bordered.at(x + border, y + border) =
                texture.memory[static_cast<std::size_t>(y) * texture.stride + x];
        }
    }
    return bordered;
}

// Draws the case with every kernel from the texture and from its copy ringed by clear texels,
// where samples past the edges need no bounds checks: the bytes must be the same.
void expectClearBorderChangesNothing(const QuadCase& c,
                                     const std::function<void(QuadRasterizer&&)>& draw) {
    Pixels texture = patternedTexture();
    Pixels bordered = withClearBorder(texture, 2);
    for (Kernel kernel : {Kernel::Scalar, Kernel::Vector, Kernel::Wide}) {
        Pixels plain = background(kSide), ringed = plain;
        draw(QuadRasterizer(plain.rows(), texture.rows(), c.clip, c.blend, c.opacity, c.tint,
                            kernel));
        draw(QuadRasterizer(ringed.rows(), bordered.rows(), c.clip, c.blend, c.opacity, c.tint,
                            kernel, 2));
        EXPECT_EQ(plain.memory, ringed.memory) << "kernel " << static_cast<int>(kernel);
    }
}

cairo_surface_t* surfaceOver(Pixels& pixels) {
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.memory.data()), CAIRO_FORMAT_ARGB32, pixels.width,
        pixels.height, pixels.stride * 4);
}

// The compositor's drawing of the same quad, as the renderer draws a turned piece of an atlas
// without the direct path: the texture tinted into a copy, the rectangle as the clip, bilinear
// sampling of the whole texture, the opacity on the paint.
void drawWithCairo(const QuadCase& c, const Pixels& texture, Pixels& target) {
    Pixels tinted = texture;
    for (std::uint32_t& p : tinted.memory) {
        auto times = [&](int shift, std::uint32_t by) {
            return (((p >> shift) & 0xff) * by + 127) / 255;
        };
        p = (p & 0xff000000u) | times(16, c.tint.r) << 16 | times(8, c.tint.g) << 8 |
            times(0, c.tint.b);
    }
    cairo_surface_t* source = surfaceOver(tinted);
    cairo_surface_t* surface = surfaceOver(target);
    cairo_t* cr = cairo_create(surface);
    for (const PixelBox& box : c.clip) {
        cairo_rectangle(cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    }
    cairo_clip(cr);
    cairo_set_operator(cr, c.blend == Blend::Add ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    AffineTransform t =
        placement(c) * AffineTransform{1, 0, 0, 1, c.source.minX(), c.source.minY()};
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_set_matrix(cr, &matrix);
    cairo_rectangle(cr, 0, 0, c.source.size.width, c.source.size.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, source, -c.source.minX(), -c.source.minY());
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, c.opacity);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(source);
}

int channelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    }
    return worst;
}

// The quad's corners on the target, in order round it.
std::vector<Vec2> cornersOf(const Rect& source, const AffineTransform& toTarget) {
    return {toTarget.apply({source.minX(), source.minY()}),
            toTarget.apply({source.maxX(), source.minY()}),
            toTarget.apply({source.maxX(), source.maxY()}),
            toTarget.apply({source.minX(), source.maxY()})};
}

// Whether the outline passes within a pixel's reach of the centre of pixel (x, y).
bool nearOutline(const std::vector<Vec2>& corners, int x, int y) {
    const double px = x + 0.5, py = y + 0.5;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        double ex = b.x - a.x, ey = b.y - a.y;
        double t = std::clamp(((px - a.x) * ex + (py - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        if (std::hypot(a.x + ex * t - px, a.y + ey * t - py) < 1) {
            return true;
        }
    }
    return false;
}

class QuadRasterizerCases : public ::testing::TestWithParam<QuadCase> {};

// The kernel a processor without SSE2 draws with gives the very pixels of the four- and
// eight-at-a-time ones, inside the quad and along its antialiased edges; none writes outside
// the clip or past a row's end.
TEST_P(QuadRasterizerCases, EveryKernelDrawsTheSamePixelsInsideTheClip) {
    const QuadCase& c = GetParam();
    Pixels texture = patternedTexture();
    test::expectKernelsAgree(background(kSide), c.clip, [&](Pixels& target, Kernel kernel) {
        drawQuad(c, texture, target, kernel);
    });
}

// Inside, the quad comes out as the compositor draws it, within the golden pictures' tolerance:
// the span kernels truncate their samples where the compositor rounds them, and weigh texels in
// 256ths where it uses 128ths. Along the outline the compositor's coverage is coarser than the
// exact area (it samples the rows where an edge starts or ends, and is off by up to a fifteenth of
// a pixel along shallow edges), so there the two agree within a looser bound; the exact area itself
// is checked below.
TEST_P(QuadRasterizerCases, DrawsWhatTheCompositorDraws) {
    const QuadCase& c = GetParam();
    Pixels texture = patternedTexture();
    Pixels ours = background(kSide), theirs = ours;
    drawQuad(c, texture, ours, SpanFiller::kFastest);
    drawWithCairo(c, texture, theirs);
    const std::vector<Vec2> corners = cornersOf(c.source, placement(c));
    int worstInside = 0, worstAtOutline = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            int& worst = nearOutline(corners, x, y) ? worstAtOutline : worstInside;
            worst = std::max(worst, channelDifference(ours.at(x, y), theirs.at(x, y)));
        }
    }
    EXPECT_LE(worstInside, 3);
    EXPECT_LE(worstAtOutline, 16);
}

// Over an opaque picture (the frame under the game's sprites), whatever the quad's alpha,
// coverage, opacity and tint, every kernel leaves every pixel opaque.
TEST_P(QuadRasterizerCases, AnOpaquePictureStaysOpaque) {
    const QuadCase& c = GetParam();
    Pixels texture = patternedTexture();
    for (Kernel kernel : {Kernel::Scalar, Kernel::Vector, Kernel::Wide}) {
        Pixels target = background(kSide);
        for (std::uint32_t& pixel : target.memory) {
            pixel |= 0xff000000u;
        }
        drawQuad(c, texture, target, kernel);
        int translucent = 0;
        for (std::uint32_t pixel : target.memory) {
            translucent += pixel >> 24 != 0xff;
        }
        EXPECT_EQ(translucent, 0) << "kernel " << static_cast<int>(kernel);
    }
}

TEST_P(QuadRasterizerCases, ClearBorderChangesNothing) {
    const QuadCase& c = GetParam();
    expectClearBorderChangesNothing(
        c, [&](QuadRasterizer&& quad) { quad.fill(c.source, placement(c)); });
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuadRasterizerCases,
    ::testing::Values(
        // clang-format off
        QuadCase{"laidOverEnlargedAndTurned", Blend::Over, 1, kUntinted, {7, 3, 21, 15}, 3.1f, 23, {48.3f, 47.6f}},
        QuadCase{"addedTintedAndFaded", Blend::Add, 0.6f, {255, 128, 40}, {4, 5, 25, 12}, 2.6f, -35, {47.7f, 48.2f}},
        QuadCase{"laidOverTintedAndFaded", Blend::Over, 0.45f, {90, 200, 255}, {10, 2, 20, 20}, 2.2f, 75, {48.5f, 48.1f}},
        QuadCase{"nearlyLevel", Blend::Over, 1, kUntinted, {3, 4, 30, 14}, 2.7f, 1.5f, {47.9f, 48.35f}},
        QuadCase{"mirroredAndShrunk", Blend::Over, 0.9f, kUntinted, {5, 1, 33, 21}, -0.8f, 160, {40.4f, 51.7f}},
        QuadCase{"atTheTexturesCorner", Blend::Over, 1, kUntinted, {0, 0, 14, 11}, 4.3f, -8, {46.2f, 49.9f}},
        QuadCase{"overTheTargetsEdges", Blend::Add, 0.8f, {200, 255, 120}, {2, 2, 33, 19}, 5.5f, 12, {40.6f, 55.3f}},
        QuadCase{"throughTwoClipBoxes", Blend::Over, 0.7f, {255, 60, 160}, {6, 3, 26, 18}, 3.6f, -12, {48.2f, 47.4f},
                 {{5, 7, 41, 30}, {47, 22, 90, 71}}}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.label); });

// The compositor's painting of a whole texture without a clip: every pixel the bilinear filter
// reaches takes the sample, the texels past the edges clear.
void paintWholeWithCairo(const QuadCase& c, Pixels& texture, Pixels& target) {
    cairo_surface_t* source = surfaceOver(texture);
    cairo_surface_t* surface = surfaceOver(target);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, c.blend == Blend::Add ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    const AffineTransform t = placement(c);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_set_matrix(cr, &matrix);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, c.opacity);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(source);
}

class QuadRasterizerWholeTexture : public ::testing::TestWithParam<QuadCase> {};

// Sampled at pixel centres over the texture grown by half a texel, a whole texture comes out as
// the compositor paints it, the filter's fringe past its edges included, within the golden
// pictures' tolerance; no pixel weighs its covered part.
TEST_P(QuadRasterizerWholeTexture, DrawsWhatTheCompositorPaints) {
    const QuadCase& c = GetParam();
    Pixels texture = patternedTexture();
    Pixels before = background(kSide);
    Pixels ours = before, theirs = before;
    const Rect grown{-0.5f, -0.5f, static_cast<float>(texture.width) + 1,
                     static_cast<float>(texture.height) + 1};
    QuadRasterizer(ours.rows(), texture.rows(), kWholeTarget, c.blend, c.opacity, c.tint)
        .fillSampled(grown, placement(c));
    paintWholeWithCairo(c, texture, theirs);
    int worst = 0, changed = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            worst = std::max(worst, channelDifference(ours.at(x, y), theirs.at(x, y)));
            changed += ours.at(x, y) != before.at(x, y);
        }
    }
    EXPECT_LE(worst, 3);
    EXPECT_GT(changed, 100);
}

TEST_P(QuadRasterizerWholeTexture, ClearBorderChangesNothing) {
    const QuadCase& c = GetParam();
    const Pixels texture = patternedTexture();
    const Rect grown{-0.5f, -0.5f, static_cast<float>(texture.width) + 1,
                     static_cast<float>(texture.height) + 1};
    expectClearBorderChangesNothing(
        c, [&](QuadRasterizer&& quad) { quad.fillSampled(grown, placement(c)); });
}

INSTANTIATE_TEST_SUITE_P(Table, QuadRasterizerWholeTexture,
                         ::testing::Values(
                             // clang-format off
        QuadCase{"turnedAndEnlarged", Blend::Over, 1, kUntinted, {0, 0, 37, 23}, 1.9f, 23, {48.3f, 47.6f}},
        QuadCase{"shrunkAndFaded", Blend::Over, 0.7f, kUntinted, {0, 0, 37, 23}, 0.45f, -61, {30.6f, 52.2f}},
        QuadCase{"mirroredPastTheTargetsEdge", Blend::Over, 1, kUntinted, {0, 0, 37, 23}, -2.6f, 170, {20.2f, 80.7f}},
        QuadCase{"levelAtAFraction", Blend::Over, 1, kUntinted, {0, 0, 37, 23}, 1.3f, 0, {47.3f, 46.8f}}),
                         // clang-format on
                         [](const auto& info) { return std::string(info.param.label); });

struct CoverageCase {
    const char* label;
    Vec2 centre;  // of the drawn rectangle on the target
    float scale;
    float rotation;  // degrees
};

void PrintTo(const CoverageCase& c, std::ostream* os) {
    *os << c.label;
}

// The part of pixel (x, y) inside the outline, counted on a fine grid of points.
double sampledArea(const std::vector<Vec2>& corners, int x, int y) {
    constexpr int kSamples = 128;
    int inside = 0;
    for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
            double px = x + (i + 0.5) / kSamples, py = y + (j + 0.5) / kSamples;
            int sides = 0;
            for (std::size_t k = 0; k < corners.size(); ++k) {
                Vec2 a = corners[k], b = corners[(k + 1) % corners.size()];
                sides += (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x) > 0 ? 1 : -1;
            }
            inside += std::abs(sides) == 4;
        }
    }
    return double(inside) / (kSamples * kSamples);
}

class QuadRasterizerCoverage : public ::testing::TestWithParam<CoverageCase> {};

// A rectangle of an opaque texture gives each pixel the part of it the quad covers, in alpha:
// the pixels along the edges partly, level or turned, at fractional places and sizes.
TEST_P(QuadRasterizerCoverage, EdgePixelsTakeTheCoveredArea) {
    const CoverageCase& c = GetParam();
    Pixels texture(16, 16, 0);
    std::fill(texture.memory.begin(), texture.memory.end(), 0xffffffffu);
    constexpr int kTarget = 24;
    Pixels target(kTarget, kTarget, 3);
    QuadCase quad{c.label, Blend::Over, 1, kUntinted, {4, 4, 6, 5}, c.scale, c.rotation, c.centre};
    quad.clip = {{0, 0, kTarget, kTarget}};
    drawQuad(quad, texture, target, SpanFiller::kFastest);
    const std::vector<Vec2> corners = cornersOf(quad.source, placement(quad));
    int partial = 0;
    for (int y = 0; y < kTarget; ++y) {
        for (int x = 0; x < kTarget; ++x) {
            const double area = sampledArea(corners, x, y);
            partial += area > 0 && area < 1;
            EXPECT_NEAR(double(target.at(x, y) >> 24), 255 * area, 2) << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(partial, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuadRasterizerCoverage,
    ::testing::Values(CoverageCase{"quarters", {5.25f, 4.25f}, 1, 0},
                      CoverageCase{"halfOnOneAxis", {6.5f, 4.5f}, 1, 0},
                      CoverageCase{"enlarged", {10.4f, 9.8f}, 1.7f, 0},
                      CoverageCase{"turned", {11.3f, 12.6f}, 2.2f, 31},
                      CoverageCase{"nearlyLevel", {12.1f, 11.7f}, 2.9f, 2.5f},
                      CoverageCase{"turnedAndMirrored", {11.8f, 12.2f}, -1.9f, 118},
                      CoverageCase{"shrunkBelowAPixel", {8.4f, 9.3f}, 0.13f, 40}),
    [](const auto& info) { return std::string(info.param.label); });

struct NothingCase {
    const char* label;
    Rect source;
    AffineTransform toTarget;
};

void PrintTo(const NothingCase& c, std::ostream* os) {
    *os << c.label;
}

class QuadRasterizerNothing : public ::testing::TestWithParam<NothingCase> {};

// A quad without area, or with no place on the target, leaves every pixel as it was.
TEST_P(QuadRasterizerNothing, DrawsNothing) {
    const NothingCase& c = GetParam();
    Pixels texture = patternedTexture();
    const Pixels before = background(kSide);
    Pixels target = before;
    QuadRasterizer(target.rows(), texture.rows(), {{0, 0, kSide, kSide}}, Blend::Over, 1, kUntinted)
        .fill(c.source, c.toTarget);
    EXPECT_EQ(target.memory, before.memory);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, QuadRasterizerNothing,
    ::testing::Values(NothingCase{"noWidth", {5, 5, 0, 8}, {3, 0, 0, 3, 10, 10}},
                      NothingCase{"collapsedOntoALine", {5, 5, 8, 8}, {1, 2, 2, 4, 30, 30}},
                      NothingCase{"scaledToNothing", {5, 5, 8, 8}, {0, 0, 0, 0, 30, 30}},
                      NothingCase{"notANumber", {5, 5, 8, 8}, {kNaN, 0, 0, 1, 30, 30}},
                      NothingCase{"infinitelyFar", {5, 5, 8, 8}, {1, 0, 0, 1, kInfinity, 30}},
                      NothingCase{"wellPastTheTarget", {5, 5, 8, 8}, {2, 0, 0, 2, -500, 40}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace nubo
