#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleSettings.h"

namespace nubo {

// The particle simulation of one description, free of any drawing: it emits, moves, ages and
// retires particles as time is fed to it. Positions are in the emitter's own space, where the
// source sits at sourcePosition() (the origin unless moved).
class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticleSettings& settings);

    // Advances the simulation by `dt` seconds: emits what the rate allows, moves and ages every
    // particle, retires the dead, and stops emitting once the duration has passed.
    void update(float dt);

    // Stops emitting; particles already out live their lives.
    void stopSystem();
    // Starts over: no particles, emitting again from time zero.
    void resetSystem();

    // True while the emitter still emits.
    bool isActive() const { return active_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleSettings& settings() const { return settings_; }

    // Where new particles are born. A node moving its emitter through the world sets this so
    // that particles already out stay where they were born.
    Vec2 sourcePosition() const { return source_; }
    void setSourcePosition(Vec2 position) { source_ = position; }

private:
    void emit();
    void advance(Particle& particle, float dt) const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    Vec2 source_;
    float elapsed_ = 0;
    float emitDebt_ = 0;  // seconds of emission owed since the last particle
    bool active_ = true;
};

}  // namespace nubo
