#include "engine/render/KeptPrefix.h"

#include <algorithm>
#include <chrono>
#include <cstring>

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

void KeptPrefix::keep(cairo_surface_t* target, const Steps& steps, std::size_t step,
                      double drawnMs) {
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
    // The first copy is made to learn what one costs; pixels cheaper to draw than that are not
    // held on to.
    if (!measured && !worthKeeping(drawnMs)) {
        steps_ = 0;
    }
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
