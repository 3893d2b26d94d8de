// The finish fight at scale, on the shipped enemy (content/templates/Enemy.json, loaded as the game
// loads it): N enemies start shoulder to shoulder (1.2 m apart) on a floor and chase a target that
// circles at 5 m, closing in 0.05 m a physics step as a spawned enemy of the finish fight does, so
// that they crowd and push. One frame is one physics step. Beside it, in the same run and frame by
// frame in turn, the same chase written straight on Bullet with one capsule per enemy and Bullet's
// stock settings (support/PlainBulletChase.h). Each figure is the median of several repetitions.
// Allocations are counted through operator new and through Bullet's own allocator hooks.
//
// Then the level end: 1,000 chasing enemies collapse at once into ragdolls (FinishDeath, as the
// spawners do), and the next 3 s are timed; the bodies still awake after them are counted. And 500
// collapsing against the same ragdolls on stock Bullet (support/StockRagdolls.h), the sleeping heap
// they leave, and the live heap per living enemy.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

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
#include "engine/physics/SwingTwistJoint.h"
#include "game/GameModule.h"
#include "game/combat/EnemyBrain.h"
#include "support/BenchSupport.h"
#include "support/PlainBulletChase.h"
#include "support/StockRagdolls.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

// Seconds per frame and per physics step; the plain Bullet side gets the same value.
constexpr float kStep = 0.02f;
constexpr float kSpacing = 1.2f;
constexpr float kChaseStep = 0.05f;
constexpr float kTargetRadius = 5.0f;
// On a 5 m circle this moves the target 0.05 m a step, the same as kChaseStep, and a full turn
// takes about 628 steps.
constexpr float kTargetTurn = 0.01f;  // radians per step
constexpr int kWarmUpFrames = 100;
constexpr int kRepetitions = 5;
constexpr int kFramesPerRepetition = 60;  // 300 measured frames in all
constexpr float kCollapseSeconds = 3.0f;

// --- Bullet's allocations ----------------------------------------------------------------------

std::atomic<std::uint64_t> g_bulletAllocations{0};

// Counts allocations made, not memory held, so freeing takes nothing off. Relaxed order is enough
// because only the total is read, and nothing else is synchronised through it.
void* CountingAlloc(size_t size) {
  g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

// A running total from both sources; callers take the difference of two readings.
std::uint64_t Allocations() { return bench::AllocationCount() + g_bulletAllocations.load(std::memory_order_relaxed); }

// --- the two sides -----------------------------------------------------------------------------

std::vector<Vec3> Starts(int n) {
  // The smallest square grid that holds n, filled row by row and centred on the origin. For n =
  // 250 the side is 16 and half is 9, so places run from -9 to 9 m on both axes, and the last row
  // holds only 10.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float half = static_cast<float>(side - 1) * kSpacing * 0.5f;
  std::vector<Vec3> out;
  for (int i = 0; i < n; ++i)
    out.emplace_back(static_cast<float>(i % side) * kSpacing - half, 0.0f,
                     static_cast<float>(i / side) * kSpacing - half);
  return out;
}

// Depends on the step number alone, so both sides can be given exactly the same target for a
// frame.
Vec3 Target(int step) {
  const float a = static_cast<float>(step) * kTargetTurn;
  return Vec3(kTargetRadius * std::cos(a), 0.0f, kTargetRadius * std::sin(a));
}

class EngineFight {
 public:
  explicit EngineFight(int n) {
    e_.GetLogger().SetConsole(false);
    // Order matters up to the template: it is read against the component registry and the layer
    // table, so the game is installed and the layers are loaded first.
    game::Install(e_);
    engine::ContentLibrary library(SWINGRUN_CONTENT_DIR, e_.GetSystem<engine::ComponentRegistry>(), e_.Layers());
    if (!library.LoadLayerTable(e_.Layers())) std::abort();
    const engine::TemplatePtr enemy = library.LoadTemplate("Enemy");
    if (!enemy) {
      // Without the shipped enemy there is nothing meaningful to time, so the reasons are printed
      // and the process ends.
      for (const auto& p : library.Problems()) std::fprintf(stderr, "%s\n", p.ToString().c_str());
      std::abort();
    }
    auto& floor = e_.CreateObject("Track");
    // The box is 1 m thick and centred at -0.5, which puts its top at y = 0, the height at which
    // Starts places the enemies.
    floor.transform().Position(Vec3(0.0f, -0.5f, 0.0f));
    floor.AddComponent<engine::BoxCollider>().Size(Vec3(600.0f, 1.0f, 600.0f));
    target_ = &e_.CreateObject("Hero");
    target_->transform().Position(Target(0));
    for (const Vec3& at : Starts(n)) {
      engine::GameObject& go = e_.Instantiate(*enemy, at, engine::Quat(1, 0, 0, 0));
      EnemyBrain& brain = *go.GetComponent<EnemyBrain>();
      // An infinite distance makes enemies chase from wherever they stand, so the load does not
      // depend on how close the target passes.
      brain.TriggerDistance(std::numeric_limits<float>::infinity());
      brain.InitPlayerTransform(target_);
      brain.SetSpeed(kChaseStep);
      brains_.push_back(&brain);
    }
  }

  void Frame() {
    // The target moves before the tick, so the enemies react to the new place in this same step.
    // The constructor used Target(0); the first frame therefore uses Target(1).
    target_->transform().Position(Target(++step_));
    e_.Tick(kStep);
  }

  // The level end: every enemy collapses into its ragdoll.
  void Collapse() {
    for (EnemyBrain* b : brains_) b->FinishDeath(Vec3(0, 1, 0));
  }

  // Counts the limbs and the carrying body of each enemy, leaving out those that are asleep or not
  // in the physics world. Each enemy must have a Ragdoll, as the pointer is used unchecked.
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
  // Lets the caller hand the plain side the target this side has just used.
  int Step() const { return step_; }

  // Every limb of every ragdoll that is in the simulation.
  std::vector<engine::Rigidbody*> Limbs() const {
    std::vector<engine::Rigidbody*> out;
    for (const EnemyBrain* b : brains_) {
      for (const auto& limb : b->GetComponent<engine::Ragdoll>()->Limbs()) {
        if (limb && limb->InWorld()) out.push_back(limb.Get());
      }
    }
    return out;
  }

 private:
  engine::Engine e_;
  engine::GameObject* target_ = nullptr;
  std::vector<EnemyBrain*> brains_;
  int step_ = 0;
};

// Takes a copy because it sorts. Five values give the third smallest; an even count gives the
// upper of the two middle ones, and an empty list gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Results by number of enemies, left here by the benchmarks for the callback in main, which prints
// the figures and ratios across sizes.
std::map<int, double> g_engineMs;
std::map<int, double> g_plainMs;
std::map<int, double> g_allocs;
double g_collapseMs = 0.0;
int g_collapseAwake = 0;

void BM_FinishFight(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EngineFight fight(n);
  bench::PlainBulletChase plain(Starts(n), kChaseStep);
  // Lets the crowd form before anything is measured. Both sides take the same 100 steps towards
  // the same targets, so they enter the measurement at the same point.
  for (int i = 0; i < kWarmUpFrames; ++i) {
    fight.Frame();
    plain.Step(Target(fight.Step()), kStep);
  }
  std::vector<double> engineMs, plainMs;
  std::uint64_t allocations = 0;
  int frames = 0;
  // Registered with Iterations(1), so this runs once, and the repetitions inside provide the 5 x
  // 60 samples.
  for (auto _ : state) {
    for (int r = 0; r < kRepetitions; ++r) {
      double engineUs = 0.0;
      double plainUs = 0.0;
      for (int f = 0; f < kFramesPerRepetition; ++f) {
        // Read outside the t0 to t1 stretch, and compared before the plain side steps: that side
        // allocates through the same Bullet hooks and would otherwise be charged to the engine.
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
      // Each repetition yields one mean in milliseconds: 120,000 us over 60 frames is 2 ms. The
      // median of the five means then keeps one disturbed repetition from moving the figure.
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

// Builds and warms up a fresh fight, since a collapsed one cannot be used again for the chase. The
// clock starts after Collapse, so the figure covers the frames that follow and not the FinishDeath
// calls themselves.
void BM_CollapseIntoRagdolls(benchmark::State& state) {
  constexpr int n = 1000;
  for (auto _ : state) {
    EngineFight fight(n);
    for (int i = 0; i < kWarmUpFrames; ++i) fight.Frame();
    fight.Collapse();
    // 3 s at 0.02 s is 150 frames; adding 0.5 before the cast rounds, so a quotient a hair under
    // 150 does not lose a frame.
    const int frames = static_cast<int>(kCollapseSeconds / kStep + 0.5f);
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) fight.Frame();
    // A mean over the whole 3 s, so costly early frames and quieter late ones weigh in together.
    g_collapseMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
    g_collapseAwake = fight.BodiesAwake();
  }
  state.counters["ms_per_frame"] = g_collapseMs;
  state.counters["awake"] = g_collapseAwake;
}
BENCHMARK(BM_CollapseIntoRagdolls)->Iterations(1)->Unit(benchmark::kMillisecond);

// The live heap, Bullet's allocations among it (they go through malloc), bytes.
double LiveBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

double g_bytesPerEnemy = 0.0;

// What a living enemy costs in memory: the live heap with 1,000 and with 2,000 chasing enemies (after
// the warm-up, so that the crowd's contacts have come), the difference per enemy.
void BM_BytesPerEnemy(benchmark::State& state) {
  for (auto _ : state) {
    std::map<int, double> live;
    for (const int n : {1000, 2000}) {
      const double before = LiveBytes();
      EngineFight fight(n);
      for (int i = 0; i < kWarmUpFrames; ++i) fight.Frame();
      live[n] = LiveBytes() - before;
    }
    g_bytesPerEnemy = (live[2000] - live[1000]) / 1000.0;
  }
  state.counters["bytes_per_enemy"] = g_bytesPerEnemy;
}
BENCHMARK(BM_BytesPerEnemy)->Iterations(1)->Unit(benchmark::kMillisecond);

// The widest gap of the engine's limb joints: each joint's anchor on its limb against the point of
// its parent where that anchor was when the collapse began.
struct JointGaps {
  struct Joint {
    const engine::SwingTwistJoint* joint;
    Vec3 onParent;  // in the parent's own frame
  };
  explicit JointGaps(const std::vector<engine::Rigidbody*>& limbs) {
    for (engine::Rigidbody* limb : limbs) {
      const auto* j = limb->GetComponent<engine::SwingTwistJoint>();
      if (!j || !j->Enabled() || !j->ConnectedBody()) continue;
      const Vec3 at = limb->gameObject()->transform().TransformPoint(j->Anchor());
      joints.push_back({j, j->ConnectedBody()->gameObject()->transform().InverseTransformPoint(at)});
    }
  }
  float Widest() const {
    float widest = 0.0f;
    for (const Joint& j : joints) {
      if (!j.joint->ConnectedBody()) continue;
      const Vec3 own = j.joint->gameObject()->transform().TransformPoint(j.joint->Anchor());
      const Vec3 parent = j.joint->ConnectedBody()->gameObject()->transform().TransformPoint(j.onParent);
      widest = std::max(widest, glm::length(own - parent));
    }
    return widest;
  }
  std::vector<Joint> joints;
};

double g_collapseVsStock = 0.0;
double g_collapseEngineMs = 0.0;
double g_collapseStockMs = 0.0;
int g_collapseEngineAwake = 0;
int g_collapseStockAwake = 0;
double g_collapseEngineGap = 0.0;
double g_collapseStockGap = 0.0;
double g_sleepingHeapMs = 0.0;

// 500 enemies of the shipped shape killed at once and their next 6 s, on the engine and on the same
// ragdolls copied onto stock Bullet with its cone-twist joint, frame by frame in turn. Then the
// sleeping heap: 100 more frames of the engine's.
void BM_CollapseAgainstStock(benchmark::State& state) {
  constexpr int n = 500;
  constexpr int kFrames = 300;
  for (auto _ : state) {
    EngineFight fight(n);
    for (int i = 0; i < kWarmUpFrames; ++i) fight.Frame();
    fight.Collapse();
    fight.Frame();  // the limbs take over
    const std::vector<engine::Rigidbody*> limbs = fight.Limbs();
    bench::StockRagdolls stock(limbs);
    const JointGaps gaps(limbs);
    double engineUs = 0.0, stockUs = 0.0, engineGap = 0.0, stockGap = 0.0;
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = Clock::now();
      fight.Frame();
      const auto t1 = Clock::now();
      stock.Step(kStep);
      const auto t2 = Clock::now();
      engineUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
      stockUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
      engineGap = std::max(engineGap, static_cast<double>(gaps.Widest()));
      stockGap = std::max(stockGap, static_cast<double>(stock.WidestGap()));
    }
    g_collapseEngineMs = engineUs / 1000.0 / kFrames;
    g_collapseStockMs = stockUs / 1000.0 / kFrames;
    g_collapseVsStock = stockUs > 0 ? engineUs / stockUs : 0.0;
    g_collapseEngineAwake = fight.BodiesAwake();
    g_collapseStockAwake = stock.Awake();
    g_collapseEngineGap = engineGap;
    g_collapseStockGap = stockGap;
    std::vector<double> heapMs;
    for (int r = 0; r < 5; ++r) {
      const auto t0 = Clock::now();
      for (int i = 0; i < 20; ++i) fight.Frame();
      heapMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / 20);
    }
    g_sleepingHeapMs = Median(heapMs);
  }
  state.counters["vs_stock"] = g_collapseVsStock;
  state.counters["awake"] = g_collapseEngineAwake;
  state.counters["stock_awake"] = g_collapseStockAwake;
}
BENCHMARK(BM_CollapseAgainstStock)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    bench::Figure("fight.collapse_vs_stock_bullet_n500", g_collapseVsStock);
    bench::Figure("fight.collapse_ms_per_frame_n500", g_collapseEngineMs);
    bench::Figure("fight.collapse_stock_bullet_ms_per_frame_n500", g_collapseStockMs);
    bench::Figure("fight.collapse_bodies_awake_after_6s_n500", g_collapseEngineAwake);
    bench::Figure("fight.collapse_stock_bullet_bodies_awake_after_6s_n500", g_collapseStockAwake);
    bench::Figure("fight.collapse_widest_joint_gap_m_n500", g_collapseEngineGap);
    bench::Figure("fight.collapse_stock_bullet_widest_joint_gap_m_n500", g_collapseStockGap);
    bench::Figure("fight.sleeping_heap_ms_per_step_n500", g_sleepingHeapMs);
    bench::Figure("fight.bytes_per_enemy", g_bytesPerEnemy);
    std::printf(
        "# fight.vs_plain_bullet_n*, fight.growth_ratio_2000_1000 depend on: the capsule/box and capsule/capsule\n"
        "#   contact searches, four solver passes, islands joined by touch,\n"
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
