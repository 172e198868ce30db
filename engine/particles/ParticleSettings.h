#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "engine/particles/ParticleColor.h"

namespace nubo {

// Everything a particle description says about its emitter, in the description's own units:
// seconds, points, degrees (0 points along +x, 90 points up), points per second (squared), y up.
// Each "Variance" is a symmetric uniform spread around its value.
struct ParticleSettings {
    enum class Mode { Gravity, Radial };

    // The GL blend factors that descriptions use.
    static constexpr int kBlendOne = 1;
    static constexpr int kBlendSourceAlpha = 770;
    static constexpr int kBlendOneMinusSourceAlpha = 771;
    static constexpr int kBlendDestinationAlpha = 772;

    // The ranges a description's values are clamped into: particles per system, seconds of a
    // particle's life, and points of its size and of the radii.
    static constexpr int kMaxParticles = 5000;
    static constexpr float kMaxLifespan = 3600;
    static constexpr float kMaxSize = 4096;

    // A duration that never ends.
    static constexpr float kForever = -1;
    // A finish size that means "keep the start size".
    static constexpr float kSizeOfStart = -1;

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = kForever;
    float lifespan = 0;
    float lifespanVariance = 0;

    float angle = 0;
    float angleVariance = 0;
    // Where the emitter sat on the designer's canvas. The emitter does not apply it: the node
    // that shows the particles decides where they are.
    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;

    float startSize = 0;
    float startSizeVariance = 0;
    float finishSize = 0;
    float finishSizeVariance = 0;

    ParticleColor startColor;
    ParticleColor startColorVariance;
    ParticleColor finishColor;
    ParticleColor finishColorVariance;

    // The particle's own spin over its life.
    float rotationStart = 0;
    float rotationStartVariance = 0;
    float rotationEnd = 0;
    float rotationEndVariance = 0;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0;
    float speedVariance = 0;
    float radialAcceleration = 0;
    float radialAccelerationVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelerationVariance = 0;

    // Radial mode: particles circle the source, their radius going from the start radius (the
    // description's maxRadius) to the end radius (its minRadius).
    float startRadius = 0;
    float startRadiusVariance = 0;
    float endRadius = 0;
    float endRadiusVariance = 0;
    float rotatePerSecond = 0;
    float rotatePerSecondVariance = 0;

    int blendSource = kBlendOne;
    int blendDestination = kBlendOneMinusSourceAlpha;

    std::string textureFileName;

    // Particles emitted per second so that a full system renews itself once a lifespan.
    float emissionRate() const { return lifespan > 0 ? maxParticles / lifespan : 0; }
    // ONE with ONE_MINUS_SRC_ALPHA is how descriptions ask for premultiplied-alpha drawing.
    bool premultipliedAlpha() const {
        return blendSource == kBlendOne && blendDestination == kBlendOneMinusSourceAlpha;
    }
};

}  // namespace nubo
