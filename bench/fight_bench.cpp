// The finish fight at scale: spawners send out 250, 1,000 or 2,000 enemies (each a main body with a
// capsule and a chest body hinged to it, an animation controller and a renderer), all chasing the hero
// while his weapon swings through them. Timed once the whole wave is out: one frame, one physics step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/FinishSpawner.h"
#include "game/combat/HitParticlesHolder.h"
#include "game/combat/StickChecker.h"
#include "game/flow/LevelController.h"
#include "support/BenchSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr int kPerSpawner = 50;
constexpr int kMeasuredFrames = 200;

std::map<int, double> g_usPerFrame;
double g_allocsPerFrame = 0.0;

engine::ComponentRecipe Recipe(const char* type, std::function<engine::Component&(engine::GameObject&)> create,
                               std::function<void(engine::Component&, engine::InstantiateContext&)> configure = {}) {
  return {type, std::move(create), std::move(configure)};
}

engine::TemplatePtr EnemyTemplate() {
  auto tmpl = std::make_shared<engine::Template>("Enemy");
  engine::TemplateNode& root = tmpl->Root();
  root.layer = 9;
  engine::TemplateNode chest;
  chest.name = "Chest";
  chest.layer = 9;
  chest.position = Vec3(0.0f, 1.3f, 0.0f);
  chest.components.push_back(Recipe(
      "Rigidbody", [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<engine::Rigidbody>(); }));
  chest.components.push_back(Recipe("SphereCollider", [](engine::GameObject& go) -> engine::Component& {
    auto& s = go.AddComponent<engine::SphereCollider>();
    s.Radius(0.25f);
    return s;
  }));
  chest.components.push_back(Recipe("HingeJoint", [](engine::GameObject& go) -> engine::Component& {
    auto& h = go.AddComponent<engine::HingeJoint>();
    h.Axis(Vec3(1.0f, 0.0f, 0.0f));
    h.ConnectedBody(go.transform().Parent()->gameObject().GetComponent<engine::Rigidbody>());
    return h;
  }));
  root.components.push_back(Recipe(
      "Rigidbody", [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<engine::Rigidbody>(); }));
  root.components.push_back(Recipe("CapsuleCollider", [](engine::GameObject& go) -> engine::Component& {
    auto& c = go.AddComponent<engine::CapsuleCollider>();
    c.Center(Vec3(0.0f, 1.0f, 0.0f));
    c.Radius(0.4f);
    return c;
  }));
  root.components.push_back(Recipe("Animator", [](engine::GameObject& go) -> engine::Component& {
    auto& a = go.AddComponent<engine::Animator>();
    a.AddBool(engine::Animator::kRun);
    a.AddTrigger(engine::Animator::kPunch);
    a.AddTrigger(engine::Animator::kDance);
    return a;
  }));
  root.components.push_back(Recipe(
      "Renderer", [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<engine::Renderer>(); }));
  root.children.push_back(std::move(chest));
  root.components.push_back(Recipe(
      "EnemyBrain", [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<EnemyBrain>(); },
      [](engine::Component& c, engine::InstantiateContext& ctx) {
        auto& brain = static_cast<EnemyBrain&>(c);
        engine::GameObject& go = *ctx.Root();
        brain.enemyAnimator = go.GetComponent<engine::Animator>();
        brain._renderer = go.GetComponent<engine::Renderer>();
        brain._collider = go.GetComponent<engine::CapsuleCollider>();
        brain._mainRigidbody = go.GetComponent<engine::Rigidbody>();
        brain._chestRigidbody = go.transform().GetChild(0)->gameObject().GetComponent<engine::Rigidbody>();
        brain._hitForce = 600.0f;
      }));
  return tmpl;
}

// A floor, a hero far ahead, his weapon swinging beside him, and n / 50 spawners whose waves are out.
class Fight {
 public:
  explicit Fight(int n) {
    e_.GetLogger().SetConsole(false);
    e_.Layers().SetName(8, "Player");
    e_.Layers().SetName(9, "Enemy");
    e_.Layers().SetName(10, "PlayerWeapon");
    auto& floor = e_.CreateObject("Floor");
    floor.transform().Position(Vec3(0.0f, -0.5f, 0.0f));
    floor.AddComponent<engine::BoxCollider>().Size(Vec3(600.0f, 1.0f, 600.0f));

    e_.CreateObject("LevelController").AddComponent<LevelController>()._weapon = Weapons::Thor_Hammer;
    auto& holder = e_.CreateObject("HitParticlesHolder").AddComponent<HitParticlesHolder>();
    for (int i = 0; i < 5; ++i) holder.HitParticles.push_back(std::make_shared<engine::Template>("Hit"));

    hero_ = &e_.CreateObject("Hero");
    hero_->Layer(8);
    hero_->transform().Position(Vec3(0.0f, 0.0f, 120.0f));
    auto& weapon = e_.CreateObject("Weapon");
    weapon.Layer(10);
    weapon.transform().Position(Vec3(0.0f, 1.0f, 115.0f));
    weapon_ = &weapon.AddComponent<engine::Rigidbody>();
    weapon_->UseGravity(false);
    weapon.AddComponent<engine::SphereCollider>().Radius(0.6f);
    weapon.AddComponent<StickChecker>();

    const engine::TemplatePtr enemy = EnemyTemplate();
    const int spawners = (n + kPerSpawner - 1) / kPerSpawner;
    for (int i = 0; i < spawners; ++i) {
      auto& go = e_.CreateObject("Spawner");
      go.transform().Position(Vec3(static_cast<float>((i % 10) * 14 - 63), 0.0f, static_cast<float>((i / 10) * 14)));
      auto& s = go.AddComponent<FinishSpawner>();
      s._enemyPrefab = enemy;
      s._speedForEnemy = 0.01f;
      spawners_.push_back(&s);
    }
    Frame();
    for (FinishSpawner* s : spawners_) s->StartSpawning(kPerSpawner, hero_);
    while (e_.CombatRoutines().Count() > 0) Frame();
    for (int i = 0; i < 50; ++i) Frame();
  }

  void Frame() {
    // The weapon swings left and right across the hero's path.
    const float phase = std::sin(static_cast<float>(frame_++) * 0.15f);
    weapon_->Velocity(Vec3(12.0f * phase, 0.0f, 0.0f));
    e_.Tick(kStep);
  }

 private:
  engine::Engine e_;
  engine::GameObject* hero_ = nullptr;
  engine::Rigidbody* weapon_ = nullptr;
  std::vector<FinishSpawner*> spawners_;
  int frame_ = 0;
};

void BM_FinishFight(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fight fight(n);
  double totalUs = 0.0;
  long frames = 0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    const std::uint64_t a0 = bench::AllocationCount();
    const auto t0 = Clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) fight.Frame();
    totalUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    allocs += bench::AllocationCount() - a0;
    frames += kMeasuredFrames;
  }
  g_usPerFrame[n] = totalUs / static_cast<double>(frames);
  if (n == 2000) g_allocsPerFrame = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["us_per_frame"] = g_usPerFrame[n];
}

BENCHMARK(BM_FinishFight)->Arg(250)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, [] {
    for (const auto& [n, us] : g_usPerFrame) bench::Figure("fight.us_per_frame_n" + std::to_string(n), us);
    if (g_usPerFrame.count(1000) && g_usPerFrame.count(2000) && g_usPerFrame[1000] > 0) {
      bench::Figure("fight.growth_ratio_2000_1000", g_usPerFrame[2000] / g_usPerFrame[1000]);
    }
    bench::Figure("fight.allocs_per_frame", g_allocsPerFrame);
  });
}
