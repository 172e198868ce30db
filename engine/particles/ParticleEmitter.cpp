/*
 * Runs a particle simulation from nothing but elapsed time. update() turns time into new particles
 * through emit(), then ages the whole list, drops the expired and moves the rest through
 * advance(). All randomness is drawn once, in emit(), and stored in the particle as start and
 * finish values or rates, so advance() is plain arithmetic on them. The constructor and a restart
 * share resetSystem(), which is also the one place that turns emission back on.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/base/Random.h"

namespace nubo {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// A uniform value in [-1, 1] from the game's one random source.
float randomSpread() {
    return static_cast<float>(Random::next()) / static_cast<float>(RAND_MAX) * 2.0f - 1.0f;
}

// A value of 10 with variance 3 gives 7 to 13. The result can fall below zero, so emit() clamps
// sizes and radii itself.
float vary(float value, float variance) {
    return value + variance * randomSpread();
}

// Each channel gets its own random draw, so the hue can shift as well as the brightness. 0.9 with
// spread 0.3 can reach 1.2 and is held at 1.
ParticleColor varyColor(ParticleColor value, ParticleColor variance) {
    auto channel = [](float v, float spread) { return std::clamp(vary(v, spread), 0.0f, 1.0f); };
    return {channel(value.r, variance.r), channel(value.g, variance.g),
            channel(value.b, variance.b), channel(value.a, variance.a)};
}

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleSettings& settings) : settings_(settings) {
    // update() emits only below this count and clear() keeps the capacity, so the list does not
    // reallocate later.
    particles_.reserve(static_cast<std::size_t>(settings_.maxParticles));
    resetSystem();
}

void ParticleEmitter::update(float dt) {
    if (dt <= 0) {
        return;
    }
    if (active_) {
        float rate = settings_.emissionRate();
        if (rate > 0) {
            float interval = 1.0f / rate;
            emitDebt_ += dt;
            // With 100 particles and a lifespan of 2 s the rate is 50 and the interval 0.02 s: a
            // step of 0.05 s from no debt emits two and carries about 0.01 s over.
            while (particleCount() < settings_.maxParticles && emitDebt_ >= interval) {
                emit();
                // The interval is paid even when emit() draws a life of zero or less and adds
                // nothing, so such draws thin the stream.
                emitDebt_ -= interval;
            }
            // A full system does not save up particles to burst out once room frees.
            emitDebt_ = std::min(emitDebt_, interval);
        }
        elapsed_ += dt;
        // A negative duration never ends. The check follows the emission, so a duration of 0 still
        // emits during one update.
        if (settings_.duration >= 0 && elapsed_ >= settings_.duration) {
            stopSystem();
        }
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.age += dt;
        if (particle.age >= particle.life) {
            // The last particle fills the gap, which is quick but does not keep the list in birth
            // order. The index stays put because the particle moved here has not been aged yet,
            // and the reference must not be used after pop_back().
            particle = particles_.back();
            particles_.pop_back();
            continue;
        }
        advance(particle, dt);
        ++i;
    }
}

void ParticleEmitter::stopSystem() {
    active_ = false;
    emitDebt_ = 0;
}

void ParticleEmitter::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    // One interval is owed from the start so that the first particle shows on the first frame
    // instead of a whole interval later, which slow emitters would make visible.
    float rate = settings_.emissionRate();
    emitDebt_ = rate > 0 ? 1.0f / rate : 0;
    active_ = true;
}

void ParticleEmitter::emit() {
    const ParticleSettings& s = settings_;
    Particle p;
    p.life = vary(s.lifespan, s.lifespanVariance);
    // Life is the divisor for the radius speed below and for the progress in advance(), so it has
    // to be above zero.
    if (p.life <= 0) {
        return;
    }
    p.origin = source_;
    Vec2 offset{s.sourcePositionVariance.x * randomSpread(),
                s.sourcePositionVariance.y * randomSpread()};

    p.startColor = varyColor(s.startColor, s.startColorVariance);
    p.finishColor = varyColor(s.finishColor, s.finishColorVariance);
    p.startSize = std::max(0.0f, vary(s.startSize, s.startSizeVariance));
    // With the marker the particle keeps its own varied start size, not the description's unvaried
    // one.
    p.finishSize = s.finishSize == ParticleSettings::kSizeOfStart
                       ? p.startSize
                       : std::max(0.0f, vary(s.finishSize, s.finishSizeVariance));
    p.startRotation = vary(s.rotationStart, s.rotationStartVariance);
    p.finishRotation = vary(s.rotationEnd, s.rotationEndVariance);

    float direction = vary(s.angle, s.angleVariance) * kRadiansPerDegree;
    if (s.mode == ParticleSettings::Mode::Gravity) {
        // The origin stays at the unspread source, so radial acceleration pushes away from the
        // source and not from the birth point.
        p.position = p.origin + offset;
        float speed = vary(s.speed, s.speedVariance);
        p.velocity = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAcceleration = vary(s.radialAcceleration, s.radialAccelerationVariance);
        p.tangentialAcceleration = vary(s.tangentialAcceleration, s.tangentialAccelerationVariance);
    } else {
        // Radial particles circle a centre spread like gravity particles' birth points.
        p.origin += offset;
        p.angle = direction;
        p.radius = std::max(0.0f, vary(s.startRadius, s.startRadiusVariance));
        float endRadius = std::max(0.0f, vary(s.endRadius, s.endRadiusVariance));
        // Going from radius 100 to 20 over a life of 4 s gives -20 points per second.
        p.radiusSpeed = (endRadius - p.radius) / p.life;
        p.angularSpeed = vary(s.rotatePerSecond, s.rotatePerSecondVariance) * kRadiansPerDegree;
        p.position = p.origin + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    p.color = p.startColor;
    p.size = p.startSize;
    p.rotation = p.startRotation;
    particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    if (settings_.mode == ParticleSettings::Mode::Gravity) {
        Vec2 radial = (p.position - p.origin).normalized();
        // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        Vec2 tangential{-radial.y, radial.x};
        Vec2 acceleration = settings_.gravity + radial * p.radialAcceleration +
                            tangential * p.tangentialAcceleration;
        // Velocity changes first and the position uses the new value; swapping the two lines would
        // alter every path.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.angularSpeed * dt;
        p.radius = std::max(0.0f, p.radius + p.radiusSpeed * dt);
        p.position = p.origin + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    // update() has already removed particles whose age reached their life, so t stays below 1 and
    // the blends stay between start and finish.
    float t = p.age / p.life;
    p.color = p.startColor + (p.finishColor - p.startColor) * t;
    p.size = lerp(p.startSize, p.finishSize, t);
    p.rotation = lerp(p.startRotation, p.finishRotation, t);
}

}  // namespace nubo
