// Physics: the finish-fight chase. N capsule bodies start shoulder to shoulder (1.2 m apart) on a
// floor; every physics step each is set 0.05 m closer to a target circling at 5 m and given a
// velocity toward it, so they crowd and push as in a fight. The same workload runs once through the
// engine (components, placement sync, write-back, contact reports) and once written straight against
// Bullet with its stock pieces and settings, in the same binary, so the two per-step times compare
// directly. Then each of the engine's own pieces (see engine/physics/README.md) is measured against
// the stock Bullet piece it replaces: the two contact searches on lasting pairs, the engine's world
// and the four solver passes on the plain-Bullet chase.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/SimulationWorld.h"
#include "engine/physics/internal/WorldState.h"
#include "support/BenchSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

constexpr float kStep = 0.02f;
// As in a finish fight: the chasers start shoulder to shoulder and close in on a target circling at
// 5 m, so that they crowd and push each other the whole time.
constexpr float kChaseStep = 0.05f;  // distance moved per physics step
constexpr float kSpacing = 1.2f;
constexpr float kTargetRadius = 5.0f;
constexpr int kWarmUpSteps = 100;
constexpr int kMeasuredSteps = 300;

std::map<int, double> g_wrapperUs;
std::map<int, double> g_rawUs;
double g_allocsPerStep = 0.0;

Vec3 Spot(int i, int n) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float half = (side - 1) * kSpacing * 0.5f;
  return Vec3((i % side) * kSpacing - half, 0.9f, (i / side) * kSpacing - half);
}

Vec3 Target(int step) {
  const float a = step * 0.01f;
  return Vec3(kTargetRadius * std::cos(a), 0.9f, kTargetRadius * std::sin(a));
}

Vec3 Toward(const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return len > 1e-6f ? d / len : Vec3(0.0f);
}

// --- through the engine ------------------------------------------------------------------------

class EngineChase {
 public:
  explicit EngineChase(int n) {
    e_.GetLogger().SetConsole(false);
    auto& floor = e_.CreateObject("floor");
    floor.transform().Position(Vec3(0, -0.5f, 0));
    floor.AddComponent<engine::BoxCollider>().Size(Vec3(400, 1, 400));
    chasers_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      auto& go = e_.CreateObject("enemy");
      go.transform().Position(Spot(i, n));
      auto& capsule = go.AddComponent<engine::CapsuleCollider>();
      capsule.Radius(0.4f);
      capsule.Height(1.8f);
      auto& rb = go.AddComponent<engine::Rigidbody>();
      rb.FreezeRotation(true, false, true);
      chasers_.push_back({&go.transform(), &rb});
    }
  }

  void Step() {
    const Vec3 target = Target(step_++);
    for (Chaser& c : chasers_) {
      const Vec3 next = c.transform->Position() + Toward(c.transform->Position(), target) * kChaseStep;
      c.transform->Position(next);
      c.body->Velocity(Toward(next, target) * kChaseStep);
    }
    e_.Tick(kStep);  // exactly one physics step and its contact reports
  }

  Vec3 First() const { return chasers_.front().transform->Position(); }

 private:
  struct Chaser {
    engine::Transform* transform;
    engine::Rigidbody* body;
  };
  engine::Engine e_;
  std::vector<Chaser> chasers_;
  int step_ = 0;
};

// --- straight on Bullet ------------------------------------------------------------------------

// `World` is Bullet's stock world, or the engine's world (SimulationWorld); `passes` is the
// solver's count (Bullet's default is 10).
template <class World = btDiscreteDynamicsWorld>
class BulletChase {
 public:
  explicit BulletChase(int n, int passes = 10)
      : floor_(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape_)) {
    world_.getSolverInfo().m_numIterations = passes;
    world_.setGravity(btVector3(0, -9.81f, 0));
    floor_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world_.addRigidBody(&floor_);
    btVector3 inertia;
    capsule_.calculateLocalInertia(1, inertia);
    positions_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      auto body =
          std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &capsule_, inertia));
      const Vec3 p = Spot(i, n);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      body->setAngularFactor(btVector3(0, 1, 0));
      world_.addRigidBody(body.get());
      positions_[static_cast<size_t>(i)] = p;
      bodies_.push_back(std::move(body));
    }
  }
  ~BulletChase() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    world_.removeRigidBody(&floor_);
  }

  void Step() {
    const Vec3 target = Target(step_++);
    for (size_t i = 0; i < bodies_.size(); ++i) {
      const Vec3 next = positions_[i] + Toward(positions_[i], target) * kChaseStep;
      const Vec3 v = Toward(next, target) * kChaseStep;
      btTransform t = bodies_[i]->getWorldTransform();
      t.setOrigin(btVector3(next.x, next.y, next.z));
      bodies_[i]->setWorldTransform(t);
      bodies_[i]->setInterpolationWorldTransform(t);
      bodies_[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
      bodies_[i]->activate();
    }
    world_.stepSimulation(kStep, 0, kStep);
    for (size_t i = 0; i < bodies_.size(); ++i) {
      const btVector3& o = bodies_[i]->getWorldTransform().getOrigin();
      positions_[i] = Vec3(o.x(), o.y(), o.z());
    }
    // The contacts a game would look at.
    touching_ = 0;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      touching_ += dispatcher_.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
    }
  }

  int Touching() const { return touching_; }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  World world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btBoxShape floorShape_{btVector3(200, 0.5f, 200)};
  btRigidBody floor_;
  btCapsuleShape capsule_{0.4f, 1.0f};
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<Vec3> positions_;
  int step_ = 0;
  int touching_ = 0;
};

double Median(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Both versions step in turn, so that a busy machine slows both alike; medians drop the outliers.
void BM_Chase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EngineChase wrapped(n);
  BulletChase<> raw(n);
  for (int i = 0; i < kWarmUpSteps; ++i) {
    wrapped.Step();
    raw.Step();
  }
  std::vector<double> wrappedUs, rawUs;
  wrappedUs.reserve(kMeasuredSteps);
  rawUs.reserve(kMeasuredSteps);
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const auto allocsBefore = bench::AllocationCount();
    const auto t0 = Clock::now();
    wrapped.Step();
    const auto t1 = Clock::now();
    allocs += bench::AllocationCount() - allocsBefore;
    raw.Step();
    const auto t2 = Clock::now();
    wrappedUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    rawUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  const double steps = static_cast<double>(wrappedUs.size());
  g_wrapperUs[n] = Median(wrappedUs);
  g_rawUs[n] = Median(rawUs);
  if (n == 1000) g_allocsPerStep = static_cast<double>(allocs) / steps;
  state.counters["engine_us"] = g_wrapperUs[n];
  state.counters["bullet_us"] = g_rawUs[n];
  benchmark::DoNotOptimize(wrapped.First());
  benchmark::DoNotOptimize(raw.Touching());
}
BENCHMARK(BM_Chase)->Arg(250)->Arg(1000)->Arg(2000)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

// --- the engine's own pieces, one at a time ----------------------------------------------------

std::map<std::string, double> g_pieceRatio;

// The plain-Bullet chase at 1,000 with one piece of the engine's swapped in, against stock Bullet, in
// turns, step by step.
template <class World>
void ComparePiece(benchmark::State& state, const char* figure, int passes) {
  constexpr int n = 1000;
  BulletChase<> stock(n);
  BulletChase<World> changed(n, passes);
  for (int i = 0; i < kWarmUpSteps; ++i) {
    stock.Step();
    changed.Step();
  }
  std::vector<double> stockUs, changedUs;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    stock.Step();
    const auto t1 = Clock::now();
    changed.Step();
    const auto t2 = Clock::now();
    stockUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    changedUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  g_pieceRatio[figure] = Median(changedUs) / Median(stockUs);
  state.counters["ratio"] = g_pieceRatio[figure];
}

// The engine's world (islands joined by touch, solved without point-less manifolds, resting in
// place) on the plain chase, against stock Bullet's.
void BM_SimulationWorld(benchmark::State& state) {
  ComparePiece<engine::physics_detail::SimulationWorld>(state, "physics.simulation_world_vs_stock_n1000", 10);
}
BENCHMARK(BM_SimulationWorld)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

void BM_FourSolverPasses(benchmark::State& state) {
  ComparePiece<btDiscreteDynamicsWorld>(state, "physics.four_solver_passes_vs_ten_n1000", 4);
}
BENCHMARK(BM_FourSolverPasses)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

// One contact search over many lasting pairs near a box's surface: the engine's dispatcher (its own
// searches registered) against Bullet's stock dispatcher (the general convex search for these pairs).
class SearchPairs {
 public:
  SearchPairs(btCollisionDispatcher& dispatcher, bool hulls) : dispatcher_(&dispatcher) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    for (int i = 0; i < kPairs; ++i) {
      Pair& p = pairs_[static_cast<size_t>(i)];
      if (hulls) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (int k = 0; k < 12; ++k)
          hull->addPoint(btVector3(unit(rng) * 0.3f, unit(rng) * 0.2f, unit(rng) * 0.3f), false);
        hull->recalcLocalAabb();
        p.shape = std::move(hull);
      } else {
        p.shape = std::make_unique<btCapsuleShape>(0.4f, 1.2f);
      }
      btVector3 low, high;
      p.shape->getAabb(btTransform::getIdentity(), low, high);
      // Lying or standing on the track, tilted a little, just touching.
      const btQuaternion tilt(btVector3(unit(rng), 0, unit(rng)).safeNormalize(), 0.2f * unit(rng));
      const btQuaternion lay =
          hulls || i % 2 ? btQuaternion::getIdentity() : btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI);
      p.a.setCollisionShape(p.shape.get());
      p.a.setWorldTransform(btTransform(tilt * lay, btVector3(unit(rng) * 10, 0.5f + high.y() * 0.9f, unit(rng) * 10)));
      p.b.setCollisionShape(&box_);
      p.b.setWorldTransform(btTransform::getIdentity());
      const btCollisionObjectWrapper wa(nullptr, p.shape.get(), &p.a, p.a.getWorldTransform(), -1, -1);
      const btCollisionObjectWrapper wb(nullptr, &box_, &p.b, p.b.getWorldTransform(), -1, -1);
      p.algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    }
  }
  ~SearchPairs() {
    for (Pair& p : pairs_) {
      p.algorithm->~btCollisionAlgorithm();
      dispatcher_->freeCollisionAlgorithm(p.algorithm);
    }
  }

  void Run() {
    for (Pair& p : pairs_) {
      const btCollisionObjectWrapper wa(nullptr, p.shape.get(), &p.a, p.a.getWorldTransform(), -1, -1);
      const btCollisionObjectWrapper wb(nullptr, &box_, &p.b, p.b.getWorldTransform(), -1, -1);
      btManifoldResult result(&wa, &wb);
      p.algorithm->processCollision(&wa, &wb, info_, &result);
    }
  }
  static constexpr int kPairs = 256;

 private:
  struct Pair {
    std::unique_ptr<btConvexShape> shape;
    btCollisionObject a, b;
    btCollisionAlgorithm* algorithm = nullptr;
  };
  btCollisionDispatcher* dispatcher_;
  btBoxShape box_{btVector3(20, 0.5f, 20)};
  btDispatcherInfo info_;
  std::array<Pair, kPairs> pairs_;
};

void CompareSearch(benchmark::State& state, bool hulls, const char* figure) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher stockDispatcher(&configuration);
  SearchPairs ours(e.GetSystem<engine::PhysicsWorld>().State().dispatcher, hulls);
  SearchPairs stock(stockDispatcher, hulls);
  std::vector<double> oursUs, stockUs;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ours.Run();
    const auto t1 = Clock::now();
    stock.Run();
    const auto t2 = Clock::now();
    oursUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    stockUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  g_pieceRatio[figure] = Median(oursUs) / Median(stockUs);
  state.counters["ratio"] = g_pieceRatio[figure];
}

void BM_CapsuleBoxSearch(benchmark::State& state) {
  CompareSearch(state, false, "physics.capsule_box_search_vs_general");
}
BENCHMARK(BM_CapsuleBoxSearch)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_HullBoxSearch(benchmark::State& state) { CompareSearch(state, true, "physics.hull_box_search_vs_general"); }
BENCHMARK(BM_HullBoxSearch)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, [] {
    for (const auto& [n, us] : g_wrapperUs) bench::Figure("physics.chase_us_per_step_n" + std::to_string(n), us);
    for (const auto& [n, us] : g_rawUs) bench::Figure("physics.raw_us_per_step_n" + std::to_string(n), us);
    if (g_wrapperUs.count(1000) && g_rawUs.count(1000) && g_rawUs[1000] > 0) {
      bench::Figure("physics.wrapper_vs_raw_ratio_n1000", g_wrapperUs[1000] / g_rawUs[1000]);
    }
    if (g_wrapperUs.count(1000) && g_wrapperUs.count(2000) && g_wrapperUs[1000] > 0) {
      bench::Figure("physics.growth_ratio_2000_1000", g_wrapperUs[2000] / g_wrapperUs[1000]);
    }
    bench::Figure("physics.allocs_per_step", g_allocsPerStep);
    for (const auto& [name, ratio] : g_pieceRatio) bench::Figure(name, ratio);
  });
}
