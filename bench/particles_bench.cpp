// Particles: 1,000 live particles in 10 effects simulated by the frame; time per particle per frame.
// Also the heap allocations of a frame that rewrites each effect's start lifetime, and of a spawn and
// hand-back from a warm effect pool.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/EffectPool.h"
#include "engine/render/ParticleSystem.h"
#include "support/BenchSupport.h"

namespace {

// Each benchmark builds its own engine, runs it past start-up, then divides the allocations
// counted across its loop by the iterations. The particle one steps its effects directly instead
// of running engine frames, with its own clock around that stepping. The pool one reports
// allocations alone.
constexpr int kEffects = 10;
constexpr int kPerEffect = 100;
constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

void BM_LiveParticles(benchmark::State& state) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  std::vector<engine::ParticleSystem*> effects;
  for (int i = 0; i < kEffects; ++i) {
    auto& ps = e.CreateObject().AddComponent<engine::ParticleSystem>();
    ps.Main().maxParticles = kPerEffect;
    ps.Main().startLifetime = engine::ParticleRange::Between(0.5f, 1.5f);
    ps.Main().gravityModifier = 0.3f;
    ps.Emission().rateOverTime = 400.0f;  // far above what dies: the effect stays at its cap
    ps.Play();
    // The vector only borrows these pointers, so each component must stay at its address while
    // later objects are created.
    effects.push_back(&ps);
  }
  // At 400 a second an effect reaches its cap of 100 in about 0.25 s; 120 frames make 2 s, longer
  // than the longest lifetime of 1.5 s, so particles are already dying and being replaced when
  // measuring starts.
  e.RunFrames(120, kFrame);
  double ns = 0;
  double particleFrames = 0;
  std::uint64_t frames = 0;
  const auto allocsBefore = bench::AllocationCount();
  for (auto _ : state) {
    // Done before the clock starts, so the rewrite stays out of the nanoseconds but still counts
    // in the allocations.
    for (auto* ps : effects) ps->Main().startLifetime = engine::ParticleRange::Between(0.1f, 1.5f);
    int live = 0;
    const auto t0 = Clock::now();
    for (auto* ps : effects) {
      ps->Simulate(kFrame);
      // Read after the step, so the time is divided by the particles really alive, not by a
      // nominal 1,000.
      live += ps->ParticleCount();
    }
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    particleFrames += live;
    ++frames;
  }
  const auto allocs = bench::AllocationCount() - allocsBefore;
  bench::Figure("particles.ns_per_particle_frame", ns / particleFrames);
  bench::Figure("particles.live_per_frame", particleFrames / static_cast<double>(frames));
  bench::Figure("particles.allocs_per_frame", static_cast<double>(allocs) / static_cast<double>(frames));
  state.SetItemsProcessed(static_cast<int64_t>(particleFrames));
}
BENCHMARK(BM_LiveParticles)->Unit(benchmark::kMicrosecond);

void BM_WarmPoolSpawn(benchmark::State& state) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  engine::Template puff("Puff");
  engine::ComponentRecipe recipe;
  recipe.type = "ParticleSystem";
  recipe.create = [](engine::GameObject& go) -> engine::Component& {
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.Main().maxParticles = 20;
    ps.Emission().bursts = {{0.0f, 10}};
    return ps;
  };
  puff.Root().components.push_back(recipe);
  auto& pool = e.GetSystem<engine::EffectPool>();
  pool.Prewarm(puff, 4);
  e.RunFrames(2, kFrame);
  std::uint64_t spawns = 0;
  const auto allocsBefore = bench::AllocationCount();
  for (auto _ : state) {
    auto& fx = pool.Spawn(puff, engine::Vec3(1, 0, 2));
    // Handing back before the next spawn keeps at most one effect out at a time, within the four
    // prewarmed.
    pool.Despawn(fx);
    ++spawns;
  }
  const auto allocs = bench::AllocationCount() - allocsBefore;
  bench::Figure("pool.allocs_per_warm_spawn", static_cast<double>(allocs) / static_cast<double>(spawns));
}
BENCHMARK(BM_WarmPoolSpawn);

}  // namespace

int main(int argc, char** argv) { return bench::Main(argc, argv); }
