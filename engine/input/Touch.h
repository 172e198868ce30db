/*
 * Keeps a finger's start, previous and latest location, so handlers can read the last step as well
 * as the origin.
 */
#pragma once

#include "engine/math/Vec2.h"

namespace nubo {

// One finger on the screen, in world points.
class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 location)
        : id_(id), start_(location), previous_(location), location_(location) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void moveTo(Vec2 location) {
        // Must come first: moves to (3, 0) and then (5, 0) give a delta of (2, 0).
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

}  // namespace nubo
