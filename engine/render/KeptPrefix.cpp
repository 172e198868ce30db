#include "engine/render/KeptPrefix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace nubo {

namespace {

std::size_t bytesOf(cairo_surface_t* target) {
    return static_cast<std::size_t>(cairo_image_surface_get_stride(target)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(target));
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

std::size_t KeptPrefix::heldSteps(const Steps& steps, cairo_surface_t* target) const {
    if (steps_ == 0 || steps.size() < steps_ || steps[steps_ - 1].value != value_ ||
        pixels_.size() != bytesOf(target)) {
        return 0;
    }
    return steps_;
}

void KeptPrefix::layDown(cairo_surface_t* target) {
    const auto start = std::chrono::steady_clock::now();
    cairo_surface_flush(target);
    std::memcpy(cairo_image_surface_get_data(target), pixels_.data(), pixels_.size());
    cairo_surface_mark_dirty(target);
    noteCopy(msSince(start));
    laidDown_ = true;
}

std::size_t KeptPrefix::stepToKeep(const Steps& steps, std::size_t held) const {
    std::size_t shared = 0;
    while (shared < steps.size() && shared < previous_.size() &&
           steps[shared].value == previous_[shared]) {
        ++shared;
    }
    return shared > held ? shared : 0;
}

void KeptPrefix::keep(cairo_surface_t* target, const Steps& steps, std::size_t step, double drawnMs,
                      DrawnOperations drawn) {
    if (!worthKeeping(drawnMs)) {
        return;
    }
    // Sized first, so that the time of the copy is not that of the memory's first touch.
    pixels_.resize(bytesOf(target));
    const auto start = std::chrono::steady_clock::now();
    cairo_surface_flush(target);
    std::memcpy(pixels_.data(), cairo_image_surface_get_data(target), pixels_.size());
    const bool measured = copyMs_.has_value();
    noteCopy(msSince(start));
    steps_ = step;
    value_ = steps[step - 1].value;
    drawn_ = std::move(drawn);
    // The first copy is made to learn what one costs; pixels cheaper to draw than that are not
    // held on to.
    if (!measured && !worthKeeping(drawnMs)) {
        steps_ = 0;
        drawn_.clear();
    }
}

bool KeptPrefix::movable() const {
    return steps_ > 0 && !drawn_.empty() &&
           std::all_of(drawn_.begin(), drawn_.end(),
                       [](const auto& laid) { return laid.has_value(); });
}

std::optional<KeptPrefix::Shift> KeptPrefix::shiftFor(const DrawnOperations& drawn,
                                                      cairo_surface_t* target) const {
    if (!movable() || drawn.size() != drawn_.size() || pixels_.size() != bytesOf(target)) {
        return std::nullopt;
    }
    const double width = cairo_image_surface_get_width(target);
    const double height = cairo_image_surface_get_height(target);
    std::optional<Shift> shift;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Every kept step lays a copy (movable()), so only this frame's may be none.
        if (!drawn[i] || !drawn[i]->laysTheSamePixelsAs(*drawn_[i])) {
            return std::nullopt;
        }
        // Copies land on whole pixels, so the differences are whole numbers.
        const double dx = drawn[i]->x - drawn_[i]->x;
        const double dy = drawn[i]->y - drawn_[i]->y;
        if (!(std::abs(dx) < width && std::abs(dy) < height)) {
            return std::nullopt;
        }
        const Shift moved{static_cast<int>(dx), static_cast<int>(dy)};
        if (shift && (shift->dx != moved.dx || shift->dy != moved.dy)) {
            return std::nullopt;
        }
        shift = moved;
    }
    return shift;
}

void KeptPrefix::layDownShifted(cairo_surface_t* target, Shift shift) {
    constexpr std::uint32_t kBlack = 0xff000000u;
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    // Columns [x0, x1) of each row come from the kept row, dx columns to their left.
    const int x0 = std::max(0, shift.dx);
    const int x1 = std::min(width, width + shift.dx);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        const int from = y - shift.dy;
        if (from < 0 || from >= height) {
            std::fill(row, row + width, kBlack);
            continue;
        }
        const auto* kept = reinterpret_cast<const std::uint32_t*>(
            pixels_.data() + static_cast<std::size_t>(from) * stride);
        std::fill(row, row + x0, kBlack);
        std::copy(kept + (x0 - shift.dx), kept + (x1 - shift.dx), row + x0);
        std::fill(row + x1, row + width, kBlack);
    }
    cairo_surface_mark_dirty(target);
    laidDown_ = true;
}

void KeptPrefix::replace(cairo_surface_t* target, const Steps& steps, std::size_t step,
                         DrawnOperations drawn) {
    cairo_surface_flush(target);
    std::memcpy(pixels_.data(), cairo_image_surface_get_data(target), pixels_.size());
    steps_ = step;
    value_ = steps[step - 1].value;
    drawn_ = std::move(drawn);
}

void KeptPrefix::endFrame(const Steps& steps) {
    previous_.resize(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        previous_[i] = steps[i].value;
    }
    laidDown_ = false;
}

void KeptPrefix::noteCopy(double ms) {
    // The quickest copy seen: a copy slowed once by the machine does not stop pixels being kept.
    copyMs_ = copyMs_ ? std::min(*copyMs_, ms) : ms;
}

bool KeptPrefix::worthKeeping(double drawnMs) const {
    if (!copyMs_) {
        return true;
    }
    // Moving kept pixels further on costs one copy now and saves the drawing in between in
    // every frame after; keeping the first ones trades the drawing for a copy in every frame.
    return laidDown_ ? drawnMs - *copyMs_ > *copyMs_ / 4 : drawnMs > *copyMs_ * 1.5;
}

}  // namespace nubo
