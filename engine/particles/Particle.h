#pragma once

#include "engine/math/Vec2.h"
#include "engine/particles/ParticleColor.h"

namespace nubo {

// One live particle. A renderer draws `size` points wide at `position` (in the emitter's space),
// turned by `rotation` degrees, tinted by `color`; the rest is the emitter's working state.
struct Particle {
    Vec2 position;
    ParticleColor color;
    float size = 0;
    float rotation = 0;

    float life = 0;  // total seconds this particle lives
    float age = 0;
    ParticleColor startColor;
    ParticleColor finishColor;
    float startSize = 0;
    float finishSize = 0;
    float startRotation = 0;
    float finishRotation = 0;

    // The source point when the particle was born: the centre of radial motion and of radial
    // acceleration, so particles already out stay put when the source moves.
    Vec2 origin;

    // Gravity mode.
    Vec2 velocity;
    float radialAcceleration = 0;
    float tangentialAcceleration = 0;

    // Radial mode, angles in radians.
    float angle = 0;
    float angularSpeed = 0;
    float radius = 0;
    float radiusSpeed = 0;
};

}  // namespace nubo
