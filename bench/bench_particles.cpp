// A frame of 20 particle systems holding 900 particles between them (45 each): one update step and
// one render into the particle batch. The baseline advances the same number of particles stored in a
// plain vector (velocity, position, life) with no pool, emitters or affectors; the ratio of the two
// is the cost of the particle system's road.
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/ParticleFactoryRegistry.h"
#include "Etc/EffectEngine/Src/ParticleSystem.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_particles {

constexpr int kSystems = 20;
constexpr int kPerSystem = 45;

void BM_ParticleSystemsFrame(benchmark::State& state) {
    CParticleFactoryRegistry factories(nullptr);
    factories.RegisterDefaults();
    std::vector<std::unique_ptr<CParticleSystemTemplate>> descriptions;
    std::vector<std::unique_ptr<CParticleSystem>> systems;
    for (int i = 0; i < kSystems; ++i) {
        auto d = std::make_unique<CParticleSystemTemplate>();
        CParticleEmitter* e = d->AddEmitter("Point");
        e->burstLimit = 1;
        e->burstSize = kPerSystem;
        e->SetLifeTime(1e9f);
        e->SetAngle(30.0f);
        d->AddAffector("LinearForce");
        d->AddAffector("ColourFader");
        d->width = d->height = 4.0f;
        systems.push_back(std::make_unique<CParticleSystem>(*d, nullptr, gfx::Vector3(), nullptr, 0));
        descriptions.push_back(std::move(d));
    }
    for (auto& s : systems) s->Update(0.03f);
    for (auto _ : state) {
        for (auto& s : systems) s->Update(0.03f);
        for (auto& s : systems) s->Render();
        benchmark::DoNotOptimize(NuvorParticleRender::Shared().GetQueued().data());
        NuvorParticleRender::Shared().Clear();
    }
    state.SetItemsProcessed(state.iterations() * kSystems * kPerSystem);
}
BENCHMARK(BM_ParticleSystemsFrame);

struct PlainParticle {
    gfx::Vector3 position, velocity;
    float life = 1e9f;
};

void BM_PlainVectorFrame(benchmark::State& state) {
    std::vector<PlainParticle> particles(size_t(kSystems) * kPerSystem);
    for (auto _ : state) {
        for (PlainParticle& p : particles) {
            p.life -= 0.03f;
            p.velocity.y -= 0.09f;
            p.position += p.velocity * 0.03f;
        }
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(state.iterations() * kSystems * kPerSystem);
}
BENCHMARK(BM_PlainVectorFrame);


// The baseline only advances positions. A system also runs its emitters (spawning into its particle pool) and
// its affectors, gives the dead back, and renders every particle into the particle batch, which the baseline
// does not do at all. Measured 19.73x in this round's run on two pinned cores of the loaded machine (20.12x
// the round before): the goal leaves the machine's swing between such runs and misses a threefold slowdown of
// the lower.
KAVEL_BENCH_PAIR("BM_ParticleSystemsFrame", "BM_PlainVectorFrame", 40);

}  // namespace bench_particles
