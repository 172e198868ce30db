#include <benchmark/benchmark.h>

#include "engine/base/Random.h"
#include "engine/particles/ParticleEmitter.h"

namespace nubo {
namespace {

// One frame of a full 500-particle gravity emitter with every per-particle term in use, the
// system renewing itself as particles die.
void BM_ParticleEmitterUpdate500(benchmark::State& state) {
    Random::seed(1);
    ParticleSettings s;
    s.maxParticles = 500;
    s.lifespan = 2;
    s.lifespanVariance = 0.5f;
    s.angleVariance = 180;
    s.speed = 120;
    s.speedVariance = 40;
    s.gravity = {0, -200};
    s.radialAcceleration = -50;
    s.tangentialAcceleration = 30;
    s.startSize = 20;
    s.finishSize = 4;
    s.startColor = {1, 0.5f, 0.2f, 1};
    s.finishColor = {1, 1, 1, 0};
    s.rotationEnd = 180;
    ParticleEmitter emitter(s);
    for (int i = 0; i < 300; ++i) {
        emitter.update(1.0f / 60);
    }
    for (auto _ : state) {
        emitter.update(1.0f / 60);
        benchmark::DoNotOptimize(emitter.particles().data());
    }
    state.counters["particles"] = emitter.particleCount();
}
BENCHMARK(BM_ParticleEmitterUpdate500);

}  // namespace
}  // namespace nubo
