#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/DrawSignature.h"
#include "engine/render/LaidCopy.h"

namespace nubo {

// The first steps of a frame (see DrawingSteps) kept as pixels: the backgrounds under whatever
// moves, drawn as they were in the frame before. Laying them down costs one copy of the
// target; drawing them may cost many. They are kept only where the drawing they stand for cost
// more than copying them does.
class KeptPrefix {
public:
    using Steps = std::vector<DrawSignature::Step>;

    // How many of the frame's first steps the kept pixels hold: as many as were drawn when
    // they were kept, if this frame's drawing has the same signature after that step; else 0.
    std::size_t heldSteps(const Steps& steps, cairo_surface_t* target) const;
    // Copies the kept pixels over all of the target's.
    void layDown(cairo_surface_t* target);
    // The step after which this frame's pixels are worth keeping, or 0: the last step of all
    // those this frame draws as the one before did, if that is past the `held` steps.
    std::size_t stepToKeep(const Steps& steps, std::size_t held) const;
    // Keeps the target's pixels as they are after step `step` of the frame, which took `drawnMs`
    // to draw since the frame's drawing started (laying down kept pixels included) and whose
    // steps up to there draw `drawn` (none known: empty).
    void keep(cairo_surface_t* target, const Steps& steps, std::size_t step, double drawnMs,
              DrawnOperations drawn = {});

    // How far kept pixels are moved to stand for a frame's first steps, in whole pixels.
    struct Shift {
        int dx = 0, dy = 0;
    };
    // How many steps the kept pixels hold (0: none), and what those steps draw.
    std::size_t steps() const { return steps_; }
    const DrawnOperations& drawn() const { return drawn_; }
    // Whether the kept pixels can stand for their steps moved: every one of those lays a copy.
    bool movable() const;
    // The move that makes the kept pixels a frame's first steps() steps, when those draw
    // `drawn`: every one of them a copy laid as the kept steps laid one, all moved alike (a
    // scene moved as a whole, as when a banner hides). None when they differ otherwise, or
    // when the pixels do not fit the target.
    std::optional<Shift> shiftFor(const DrawnOperations& drawn, cairo_surface_t* target) const;
    // Copies the kept pixels over all of the target's, moved by the shift; where none comes to,
    // opaque black, as a frame starts.
    void layDownShifted(cairo_surface_t* target, Shift shift);
    // Keeps the target's pixels as the frame's first `step` steps, which draw `drawn`, in place
    // of the kept ones: the same steps moved, so worth keeping as those were.
    void replace(cairo_surface_t* target, const Steps& steps, std::size_t step,
                 DrawnOperations drawn);
    // The frame's drawing is done: it becomes the one the next frame is compared with.
    void endFrame(const Steps& steps);
    // A frame of the game that is not drawn: the next one drawn is compared with none, so none
    // of it is kept. What stands still between shots a headless run takes far apart is seldom
    // still at the next shot, and copying it aside would be work thrown away.
    void skipFrame() { previous_.clear(); }

private:
    bool worthKeeping(double drawnMs) const;
    void noteCopy(double ms);

    std::vector<unsigned char> pixels_;
    // The steps the pixels hold (0: none) and the signature after the last of them.
    std::size_t steps_ = 0;
    std::uint64_t value_ = 0;
    DrawnOperations drawn_;
    // What one copy of the target costs, once one has been made (the quickest seen).
    std::optional<double> copyMs_;
    bool laidDown_ = false;
    std::vector<std::uint64_t> previous_;
};

}  // namespace nubo
