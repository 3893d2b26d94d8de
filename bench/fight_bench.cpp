// The finish fight at scale, on the shipped enemy (content/templates/Enemy.json, loaded as the game
// loads it): N enemies start shoulder to shoulder (1.2 m apart) on a floor and chase a target that
// circles at 5 m, closing in 0.05 m a physics step as a spawned enemy of the finish fight does, so
// that they crowd and push. One frame is one physics step. Beside it, in the same run and frame by
// frame in turn, the same chase written straight on Bullet with one capsule per enemy and Bullet's
// stock settings (support/PlainBulletChase.h). Each figure is the median of several repetitions.
// Allocations are counted through operator new and through Bullet's own allocator hooks.
//
// Then the level end: 1,000 chasing enemies collapse at once into ragdolls (FinishDeath, as the
// spawners do), and the next 3 s are timed; the bodies still awake after them are counted.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameModule.h"
#include "game/combat/EnemyBrain.h"
#include "support/BenchSupport.h"
#include "support/PlainBulletChase.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr float kSpacing = 1.2f;
constexpr float kChaseStep = 0.05f;
constexpr float kTargetRadius = 5.0f;
constexpr float kTargetTurn = 0.01f;  // radians per step
constexpr int kWarmUpFrames = 100;
constexpr int kRepetitions = 5;
constexpr int kFramesPerRepetition = 60;  // 300 measured frames in all
constexpr float kCollapseSeconds = 3.0f;

// --- Bullet's allocations ----------------------------------------------------------------------

std::atomic<std::uint64_t> g_bulletAllocations{0};

void* CountingAlloc(size_t size) {
  g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

std::uint64_t Allocations() { return bench::AllocationCount() + g_bulletAllocations.load(std::memory_order_relaxed); }

// --- the two sides -----------------------------------------------------------------------------

std::vector<Vec3> Starts(int n) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float half = static_cast<float>(side - 1) * kSpacing * 0.5f;
  std::vector<Vec3> out;
  for (int i = 0; i < n; ++i)
    out.emplace_back(static_cast<float>(i % side) * kSpacing - half, 0.0f,
                     static_cast<float>(i / side) * kSpacing - half);
  return out;
}

Vec3 Target(int step) {
  const float a = static_cast<float>(step) * kTargetTurn;
  return Vec3(kTargetRadius * std::cos(a), 0.0f, kTargetRadius * std::sin(a));
}

class EngineFight {
 public:
  explicit EngineFight(int n) {
    e_.GetLogger().SetConsole(false);
    game::Install(e_);
    engine::ContentLibrary library(SWINGRUN_CONTENT_DIR, e_.GetSystem<engine::ComponentRegistry>(), e_.Layers());
    if (!library.LoadLayerTable(e_.Layers())) std::abort();
    const engine::TemplatePtr enemy = library.LoadTemplate("Enemy");
    if (!enemy) {
      for (const auto& p : library.Problems()) std::fprintf(stderr, "%s\n", p.ToString().c_str());
      std::abort();
    }
    auto& floor = e_.CreateObject("Track");
    floor.transform().Position(Vec3(0.0f, -0.5f, 0.0f));
    floor.AddComponent<engine::BoxCollider>().Size(Vec3(600.0f, 1.0f, 600.0f));
    target_ = &e_.CreateObject("Hero");
    target_->transform().Position(Target(0));
    for (const Vec3& at : Starts(n)) {
      engine::GameObject& go = e_.Instantiate(*enemy, at, engine::Quat(1, 0, 0, 0));
      EnemyBrain& brain = *go.GetComponent<EnemyBrain>();
      brain.TriggerDistance(std::numeric_limits<float>::infinity());
      brain.InitPlayerTransform(target_);
      brain.SetSpeed(kChaseStep);
      brains_.push_back(&brain);
    }
  }

  void Frame() {
    target_->transform().Position(Target(++step_));
    e_.Tick(kStep);
  }

  // The level end: every enemy collapses into its ragdoll.
  void Collapse() {
    for (EnemyBrain* b : brains_) b->FinishDeath(Vec3(0, 1, 0));
  }

  int BodiesAwake() const {
    int awake = 0;
    for (const EnemyBrain* b : brains_) {
      for (const auto& limb : b->GetComponent<engine::Ragdoll>()->Limbs()) {
        if (limb && limb->InWorld() && !limb->IsSleeping()) ++awake;
      }
      if (const engine::Rigidbody* carrier = b->_mainRigidbody.Get(); carrier && carrier->InWorld()) {
        awake += carrier->IsSleeping() ? 0 : 1;
      }
    }
    return awake;
  }
  int Step() const { return step_; }

 private:
  engine::Engine e_;
  engine::GameObject* target_ = nullptr;
  std::vector<EnemyBrain*> brains_;
  int step_ = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

std::map<int, double> g_engineMs;
std::map<int, double> g_plainMs;
std::map<int, double> g_allocs;
double g_collapseMs = 0.0;
int g_collapseAwake = 0;

void BM_FinishFight(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EngineFight fight(n);
  bench::PlainBulletChase plain(Starts(n), kChaseStep);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    fight.Frame();
    plain.Step(Target(fight.Step()), kStep);
  }
  std::vector<double> engineMs, plainMs;
  std::uint64_t allocations = 0;
  int frames = 0;
  for (auto _ : state) {
    for (int r = 0; r < kRepetitions; ++r) {
      double engineUs = 0.0;
      double plainUs = 0.0;
      for (int f = 0; f < kFramesPerRepetition; ++f) {
        const std::uint64_t a0 = Allocations();
        const auto t0 = Clock::now();
        fight.Frame();
        const auto t1 = Clock::now();
        allocations += Allocations() - a0;
        plain.Step(Target(fight.Step()), kStep);
        const auto t2 = Clock::now();
        engineUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        plainUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++frames;
      }
      engineMs.push_back(engineUs / 1000.0 / kFramesPerRepetition);
      plainMs.push_back(plainUs / 1000.0 / kFramesPerRepetition);
    }
  }
  g_engineMs[n] = Median(engineMs);
  g_plainMs[n] = Median(plainMs);
  g_allocs[n] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
  state.counters["engine_ms"] = g_engineMs[n];
  state.counters["bullet_ms"] = g_plainMs[n];
  state.counters["allocs_per_frame"] = g_allocs[n];
}
BENCHMARK(BM_FinishFight)->Arg(250)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CollapseIntoRagdolls(benchmark::State& state) {
  constexpr int n = 1000;
  for (auto _ : state) {
    EngineFight fight(n);
    for (int i = 0; i < kWarmUpFrames; ++i) fight.Frame();
    fight.Collapse();
    const int frames = static_cast<int>(kCollapseSeconds / kStep + 0.5f);
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) fight.Frame();
    g_collapseMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
    g_collapseAwake = fight.BodiesAwake();
  }
  state.counters["ms_per_frame"] = g_collapseMs;
  state.counters["awake"] = g_collapseAwake;
}
BENCHMARK(BM_CollapseIntoRagdolls)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  return bench::Main(argc, argv, [] {
    for (const auto& [n, ms] : g_engineMs) bench::Figure("fight.ms_per_frame_n" + std::to_string(n), ms);
    for (const auto& [n, ms] : g_plainMs) bench::Figure("fight.plain_bullet_ms_per_frame_n" + std::to_string(n), ms);
    for (const int n : {1000, 2000}) {
      if (g_engineMs.count(n) && g_plainMs[n] > 0)
        bench::Figure("fight.vs_plain_bullet_n" + std::to_string(n), g_engineMs[n] / g_plainMs[n]);
    }
    if (g_engineMs.count(1000) && g_engineMs.count(2000) && g_engineMs[1000] > 0) {
      bench::Figure("fight.growth_ratio_2000_1000", g_engineMs[2000] / g_engineMs[1000]);
      bench::Figure("fight.plain_bullet_growth_ratio_2000_1000", g_plainMs[2000] / g_plainMs[1000]);
    }
    double worstAllocs = 0.0;
    for (const auto& [n, a] : g_allocs) worstAllocs = std::max(worstAllocs, a);
    bench::Figure("fight.allocs_per_frame", worstAllocs);
    bench::Figure("fight.collapse_ms_per_frame_n1000", g_collapseMs);
    bench::Figure("fight.collapse_bodies_awake_after_3s", g_collapseAwake);
    std::printf(
        "# fight.vs_plain_bullet_n*, fight.growth_ratio_2000_1000 depend on: the capsule/box and capsule/capsule\n"
        "#   contact searches, the skipped look-ahead, four solver passes, islands joined by touch,\n"
        "#   deferred static pairs, contact reports only where someone listens, single-volume bodies without a\n"
        "#   compound (engine/physics/README.md); outside physics (about a tenth of the engine's frame) on:\n"
        "#   frame hook lists of live components only, limb clips shared with their last sample, each\n"
        "#   skeleton's own list of moving limbs, transforms whose placement fits one cache line\n"
        "# fight.allocs_per_frame (the worst N) depends on: contact report buffers, Bullet's pools, manifolds\n"
        "#   held only by touching capsule pairs, the solver's and island lists sized ahead from the world's counts,\n"
        "#   the pair cache and manifold list with room ahead (RoomyPairCache, RoomyDispatcher)\n"
        "# fight.collapse_* depend on: the limb joints' own constraint (SwingTwistConstraint: rows only for the\n"
        "#   limits reached or near (twist), conjugate socket rows, warm start; 6 passes, ERP 1), collision groups, "
        "the limbs'\n"
        "#   inertia scale and sleep thresholds, islands joined by touch that sleep and wake whole, resting in\n"
        "#   place, the capsule/box and ball/box searches\n");
  });
}
