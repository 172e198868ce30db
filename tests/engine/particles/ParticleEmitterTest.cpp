/*
 * Drives a particle emitter through simulated time in fixed frames and checks what its live
 * particles look like afterwards. A test takes settings from steady(), changes the ones it is
 * about, builds an emitter and steps it, mostly through run(). Expectations are worked out from a
 * particle's own age and life, or given as bounds where frame rounding can shift a birth or death.
 * The fixture seeds the shared random generator before each test, so settings with variance draw
 * the same values on every run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"
#include "engine/particles/ParticleEmitter.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60;

// Rounds to the nearest frame count, since a quotient a hair under a whole number would lose a
// frame if cut off: 0.5 s is 30 updates, 1.1 s is 66.
void run(ParticleEmitter& emitter, float seconds) {
    for (int i = 0, frames = int(std::lround(seconds / kFrame)); i < frames; ++i) {
        emitter.update(kFrame);
    }
}

// Start and finish values are equal, so nothing changes with age unless a test asks for it. The
// emission rate follows from the two arguments: 10 particles over 1 s is one every six frames.
ParticleSettings steady(int maxParticles, float lifespan) {
    ParticleSettings s;
    s.maxParticles = maxParticles;
    s.lifespan = lifespan;
    s.startSize = 10;
    s.finishSize = 10;
    s.startColor = {1, 1, 1, 1};
    s.finishColor = {1, 1, 1, 1};
    return s;
}

class ParticleEmitterTest : public testing::Test {
protected:
    void SetUp() override { Random::seed(42); }
};

TEST_F(ParticleEmitterTest, EmitsMaxParticlesPerLifespanAndNeverMore) {
    ParticleEmitter emitter(steady(10, 1));
    run(emitter, 0.5f);
    // Ten a second, the first on the first frame.
    EXPECT_GE(emitter.particleCount(), 5);
    EXPECT_LE(emitter.particleCount(), 6);
    // Three more lifespans, well past the point where births balance deaths. The count is checked
    // after every update, so even a one-frame overshoot fails.
    for (int i = 0; i < 180; ++i) {
        emitter.update(kFrame);
        ASSERT_LE(emitter.particleCount(), 10);
    }
    EXPECT_GE(emitter.particleCount(), 9);
    EXPECT_TRUE(emitter.isActive());
}

TEST_F(ParticleEmitterTest, DurationEndsEmissionAndParticlesDieOut) {
    ParticleSettings s = steady(100, 0.5f);
    s.duration = 0.25f;
    ParticleEmitter emitter(s);
    run(emitter, 0.2f);
    EXPECT_TRUE(emitter.isActive());
    run(emitter, 0.1f);
    EXPECT_FALSE(emitter.isActive());
    int after = emitter.particleCount();
    EXPECT_GT(after, 0);
    // Now at 0.5 s, when the oldest particles reach the end of their lifespan.
    run(emitter, 0.2f);
    EXPECT_LT(emitter.particleCount(), after);
    // The last births come at about 0.25 s and live 0.5 s, so by 0.9 s none can be left.
    run(emitter, 0.4f);
    EXPECT_EQ(emitter.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, StopAndReset) {
    ParticleEmitter emitter(steady(20, 1));
    run(emitter, 0.5f);
    // Stopping ends emission but leaves live particles to age; 1.1 s then outlasts the 1 s
    // lifespan of the youngest.
    emitter.stopSystem();
    int stopped = emitter.particleCount();
    emitter.update(kFrame);
    EXPECT_FALSE(emitter.isActive());
    EXPECT_LE(emitter.particleCount(), stopped);
    run(emitter, 1.1f);
    EXPECT_EQ(emitter.particleCount(), 0);

    emitter.resetSystem();
    EXPECT_TRUE(emitter.isActive());
    EXPECT_EQ(emitter.particleCount(), 0);
    emitter.update(kFrame);
    // Twenty a second is one every three frames, so a single frame after the reset gives exactly
    // one.
    EXPECT_EQ(emitter.particleCount(), 1);
}

TEST_F(ParticleEmitterTest, ColourSizeAndRotationFollowAge) {
    ParticleSettings s = steady(1, 1);
    s.startColor = {1, 0, 0, 1};
    s.finishColor = {0, 0, 1, 0};
    s.startSize = 10;
    s.finishSize = 30;
    s.rotationStart = 0;
    s.rotationEnd = 90;
    ParticleEmitter emitter(s);
    run(emitter, 0.5f);
    ASSERT_EQ(emitter.particleCount(), 1);
    const Particle& p = emitter.particles()[0];
    float t = p.age / p.life;
    // The frame that emits a particle also ages it: 30/60 passes, while 29/60 = 0.483 would not.
    EXPECT_NEAR(t, 0.5f, 1e-4);
    EXPECT_NEAR(p.color.r, 1 - t, 1e-5);
    EXPECT_NEAR(p.color.b, t, 1e-5);
    EXPECT_NEAR(p.color.a, 1 - t, 1e-5);
    EXPECT_NEAR(p.size, 10 + 20 * t, 1e-4);
    EXPECT_NEAR(p.rotation, 90 * t, 1e-4);
}

TEST_F(ParticleEmitterTest, GravityParticlesAccelerateAlongGravity) {
    ParticleSettings s = steady(50, 3);
    s.mode = ParticleSettings::Mode::Gravity;
    s.gravity = {30, -40};
    s.speed = 20;
    s.speedVariance = 10;
    s.angleVariance = 180;
    ParticleEmitter emitter(s);
    run(emitter, 1);
    ASSERT_GT(emitter.particleCount(), 5);
    Vec2 along = s.gravity.normalized();
    for (const Particle& p : emitter.particles()) {
        // Whatever the launch, the velocity gained is gravity times age.
        float launch = 30.0f;  // upper bound of the launch speed
        float gained = p.velocity.dot(along);
        // A launch straight against gravity takes at most 30 off the gain. Gravity's length is 50
        // here, so at age 1 the speed along it must exceed 50 - 30 - 1 = 19.
        EXPECT_GT(gained, s.gravity.length() * p.age - launch - 1);
    }
    // Displacement per second grows: the second half-second covers more ground along gravity.
    ParticleSettings one = steady(1, 10);
    one.gravity = {0, -100};
    ParticleEmitter falling(one);
    run(falling, 0.5f);
    float firstHalf = falling.particles()[0].position.y;
    run(falling, 0.5f);
    float secondHalf = falling.particles()[0].position.y - firstHalf;
    EXPECT_LT(firstHalf, 0);
    // Both distances are negative, so less means farther. From rest, y is -12.5 after 0.5 s and
    // -50 after 1 s: the second half is -37.5, below -12.5 * 2.5 = -31.25.
    EXPECT_LT(secondHalf, firstHalf * 2.5f);
    // One frame of this gravity adds 100/60 = 1.67, so the tolerance of 2 allows for one frame's
    // difference in stepping.
    EXPECT_NEAR(falling.particles()[0].velocity.y, -100 * falling.particles()[0].age, 2);
}

TEST_F(ParticleEmitterTest, RadialParticlesStayOnTheirRadius) {
    ParticleSettings s = steady(30, 2);
    s.mode = ParticleSettings::Mode::Radial;
    s.startRadius = 100;
    s.endRadius = 20;
    s.rotatePerSecond = 90;
    s.rotatePerSecondVariance = 45;
    s.angleVariance = 180;
    s.gravity = {0, -500};  // gravity keys do not apply in radial mode
    s.speed = 300;
    ParticleEmitter emitter(s);
    emitter.setSourcePosition({200, 300});
    run(emitter, 1.5f);
    ASSERT_GT(emitter.particleCount(), 10);
    for (const Particle& p : emitter.particles()) {
        // Radius runs linearly over the particle's life, 60 at half of it. The angle and spin
        // variances may move a particle around the circle but not off it.
        float expected = 100 + (20 - 100) * (p.age / p.life);
        EXPECT_NEAR(p.position.distance({200, 300}), expected, 0.5f);
    }
}

TEST_F(ParticleEmitterTest, RadialParticlesTurnAtTheirAngularSpeed) {
    ParticleSettings s = steady(1, 4);
    s.mode = ParticleSettings::Mode::Radial;
    s.startRadius = 50;
    s.endRadius = 50;
    s.rotatePerSecond = 90;
    ParticleEmitter emitter(s);
    run(emitter, 1);
    const Particle& p = emitter.particles()[0];
    // Starting at angle 0 (+x), a quarter turn a second brings it to +y.
    float turned = std::atan2(p.position.y, p.position.x) * 180 / 3.14159265f;
    // One second keeps the angle near 90, inside atan2's range; past two seconds it would wrap to
    // negative values.
    EXPECT_NEAR(turned, 90 * p.age, 0.5f);
}

}  // namespace
}  // namespace nubo
