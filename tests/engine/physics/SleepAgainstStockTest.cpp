// Sleeping and waking as a game developer expects them, each case played on the engine and on plain
// Bullet with its stock settings: a sleeping body pushed by an awake one moves on, whatever pushes it
// (a body with a velocity, one moved by setting its placement, a kinematic one); what lies on a moving
// body rides it at every depth; a tower that overhangs falls; what lay on a removed or moved body or
// volume falls on.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A box to add: mass 0 is a static volume.
struct Piece {
  Vec3 at;
  Vec3 size{1.0f};
  float mass = 1.0f;
  bool kinematic = false;
};

// What a case may do to a world, the same on both.
class World {
 public:
  virtual ~World() = default;
  virtual int Add(const Piece& p) = 0;
  virtual void Remove(int i) = 0;
  virtual void Place(int i, Vec3 at) = 0;
  virtual void Velocity(int i, Vec3 v) = 0;
  virtual Vec3 Velocity(int i) = 0;
  virtual Vec3 Position(int i) = 0;
  virtual bool Sleeping(int i) = 0;
  virtual void Step(int steps = 1) = 0;
};

class OurWorld : public World {
 public:
  OurWorld() { e.GetLogger().SetConsole(false); }
  int Add(const Piece& p) override {
    auto& go = e.CreateObject("piece" + std::to_string(objects.size()));
    go.transform().Position(p.at);
    go.AddComponent<engine::BoxCollider>().Size(p.size);
    if (p.mass > 0.0f || p.kinematic) {
      auto& body = go.AddComponent<engine::Rigidbody>();
      if (p.mass > 0.0f) body.Mass(p.mass);
      body.IsKinematic(p.kinematic);
    }
    objects.push_back(&go);
    return static_cast<int>(objects.size()) - 1;
  }
  void Remove(int i) override { e.Destroy(*objects[i]); }
  void Place(int i, Vec3 at) override { objects[i]->transform().Position(at); }
  void Velocity(int i, Vec3 v) override { Body(i).Velocity(v); }
  Vec3 Velocity(int i) override { return Body(i).Velocity(); }
  Vec3 Position(int i) override { return objects[i]->transform().Position(); }
  bool Sleeping(int i) override { return Body(i).IsSleeping(); }
  void Step(int steps) override {
    for (int k = 0; k < steps; ++k) e.Tick(kStep);
  }

 private:
  engine::Rigidbody& Body(int i) { return *objects[i]->GetComponent<engine::Rigidbody>(); }
  engine::Engine e;
  std::vector<engine::GameObject*> objects;
};

// Plain Bullet as a developer sets it up: the default configuration, broadphase and solver.
class StockWorld : public World {
 public:
  StockWorld() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
  }
  ~StockWorld() override {
    for (auto& b : bodies_) {
      if (b) world_.removeRigidBody(b.get());
    }
  }
  int Add(const Piece& p) override {
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
    btVector3 inertia(0, 0, 0);
    const float mass = p.kinematic ? 0.0f : p.mass;
    if (mass > 0.0f) shapes_.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes_.back().get(), inertia);
    info.m_startWorldTransform.setOrigin(btVector3(p.at.x, p.at.y, p.at.z));
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& b = *bodies_.back();
    if (p.kinematic) {
      b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.setActivationState(DISABLE_DEACTIVATION);
    }
    world_.addRigidBody(&b);
    return static_cast<int>(bodies_.size()) - 1;
  }
  void Remove(int i) override {
    world_.removeRigidBody(bodies_[i].get());
    bodies_[i].reset();
  }
  void Place(int i, Vec3 at) override {
    btTransform t = bodies_[i]->getWorldTransform();
    t.setOrigin(btVector3(at.x, at.y, at.z));
    bodies_[i]->setWorldTransform(t);
    if (!bodies_[i]->isStaticOrKinematicObject()) bodies_[i]->activate();
  }
  void Velocity(int i, Vec3 v) override {
    bodies_[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
    bodies_[i]->activate();
  }
  Vec3 Velocity(int i) override {
    const btVector3 v = bodies_[i]->getLinearVelocity();
    return Vec3(v.x(), v.y(), v.z());
  }
  Vec3 Position(int i) override {
    const btVector3 p = bodies_[i]->getWorldTransform().getOrigin();
    return Vec3(p.x(), p.y(), p.z());
  }
  bool Sleeping(int i) override { return !bodies_[i]->isActive(); }
  void Step(int steps) override {
    for (int k = 0; k < steps; ++k) world_.stepSimulation(kStep, 0, kStep);
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The floor: its top at y = 0.
int Floor(World& w) { return w.Add({Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f), 0.0f}); }

// What a case measured; `asleep` says whether the body it acts on slept before it acted.
struct Outcome {
  float value = 0.0f;
  bool ok = true;  // a side condition of the case (the pusher never bounced back, ...)
  bool asleep = true;
};

// A sleeping 1 kg box pushed by a 50 kg box held at `speed`: how far the light box moves in 2 s.
Outcome Pushed(World& w, float speed) {
  Floor(w);
  const int light = w.Add({Vec3(0.0f, 0.5f, 0.0f)});
  w.Step(150);
  Outcome out{0.0f, true, w.Sleeping(light)};
  const int heavy = w.Add({Vec3(-1.02f, 0.5f, 0.0f), Vec3(1.0f), 50.0f});
  float furthest = w.Position(heavy).x;
  for (int i = 0; i < 100; ++i) {
    w.Velocity(heavy, Vec3(speed, w.Velocity(heavy).y, 0.0f));
    w.Step();
    // Never bounced back off the light box.
    out.ok = out.ok && w.Position(heavy).x > furthest - 0.002f;
    furthest = std::max(furthest, w.Position(heavy).x);
  }
  out.value = w.Position(light).x;
  return out;
}

// A walker, a 70 kg block moved by setting its placement at 1 m/s, walks into a sleeping limb (a
// 3 kg bar lying across its way): how far the limb is pushed in 2 s. Not ok when the walker climbs
// over it instead.
Outcome Walked(World& w, bool kinematic) {
  Floor(w);
  const int limb = w.Add({Vec3(0.0f, 0.15f, 0.0f), Vec3(0.3f, 0.3f, 1.0f), 3.0f});
  w.Step(150);
  Outcome out{0.0f, true, w.Sleeping(limb)};
  const int walker = w.Add({Vec3(-1.0f, 0.9f, 0.0f), Vec3(0.6f, 1.8f, 0.6f), 70.0f, kinematic});
  for (int i = 0; i < 100; ++i) {
    const Vec3 at = w.Position(walker);
    w.Place(walker, Vec3(at.x + 1.0f * kStep, at.y, at.z));
    w.Step();
    out.ok = out.ok && w.Position(walker).y < 0.9f + 0.1f;
  }
  out.value = w.Position(limb).x;
  return out;
}

// Three boxes stacked on a sled pulled at 0.3 m/s for 5 s: the largest gap between a box and what it
// lay on, across and along.
Outcome Sled(World& w) {
  Floor(w);
  std::vector<int> stack{w.Add({Vec3(0.0f, 0.1f, 0.0f), Vec3(2.0f, 0.2f, 2.0f), 20.0f})};
  for (int i = 0; i < 3; ++i) stack.push_back(w.Add({Vec3(0.0f, 0.45f + 0.5f * i, 0.0f), Vec3(0.5f)}));
  w.Step(150);
  Outcome out{0.0f, true, w.Sleeping(stack.back())};
  for (int step = 0; step < 250; ++step) {
    w.Velocity(stack[0], Vec3(0.3f, w.Velocity(stack[0]).y, 0.0f));
    w.Step();
    for (size_t i = 1; i < stack.size(); ++i) {
      const Vec3 d = w.Position(stack[i]) - w.Position(stack[i - 1]);
      const float rest = i == 1 ? 0.35f : 0.5f;
      out.value = std::max({out.value, std::abs(d.y - rest), std::abs(d.x), std::abs(d.z)});
    }
  }
  return out;
}

// Four unit boxes, each 0.35 m further out than the one below: how far the top box has come down
// after 4 s (it started 3.5 m up).
Outcome Tower(World& w) {
  Floor(w);
  int top = -1;
  for (int i = 0; i < 4; ++i) top = w.Add({Vec3(0.35f * i, 0.5f + 1.0f * i, 0.0f)});
  w.Step(200);
  return {3.5f - w.Position(top).y, true, true};
}

// A box asleep on a 1 kg box, a static block or a static block moved away: how high the box still is
// 2 s after its support went (it lay 1 m up).
enum class Support { Body, Volume, MovedVolume };
Outcome SupportGone(World& w, Support support) {
  Floor(w);
  const int below = w.Add({Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), support == Support::Body ? 1.0f : 0.0f});
  const int above = w.Add({Vec3(0.0f, 1.5f, 0.0f)});
  w.Step(150);
  Outcome out{0.0f, true, w.Sleeping(above)};
  if (support == Support::MovedVolume) {
    w.Place(below, Vec3(5.0f, 0.5f, 0.0f));
  } else {
    w.Remove(below);
  }
  w.Step(100);
  out.value = w.Position(above).y - 0.5f;
  return out;
}

struct Case {
  const char* name;
  std::function<Outcome(World&)> play;
  // Whether the engine's outcome holds, against stock Bullet's.
  std::function<bool(float ours, float stock)> holds;
  bool stockMustHold = true;  // false where stock Bullet shares the fault we mend
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AgainstStock : public ::testing::TestWithParam<Case> {};

TEST_P(AgainstStock, AsAPhysicsEngineDoes) {
  const Case& c = GetParam();
  OurWorld ours;
  StockWorld stock;
  const Outcome o = c.play(ours);
  const Outcome s = c.play(stock);
  RecordProperty("outcome", "ours " + std::to_string(o.value) + ", stock " + std::to_string(s.value));
  EXPECT_TRUE(o.asleep) << "the body acted on was awake before the case acted";
  EXPECT_TRUE(o.ok) << "side condition (bounce, climb)";
  EXPECT_TRUE(c.holds(o.value, s.value)) << "ours " << o.value << ", stock " << s.value;
  if (c.stockMustHold) {
    EXPECT_TRUE(s.ok && c.holds(s.value, s.value)) << "stock " << s.value;
  }
}

const auto kHalfOfStock = [](float ours, float stock) { return stock > 0.05f && ours >= 0.5f * stock; };

INSTANTIATE_TEST_SUITE_P(
    Sleepers, AgainstStock,
    ::testing::Values(Case{"PushedAt0_3", [](World& w) { return Pushed(w, 0.3f); }, kHalfOfStock},
                      Case{"PushedAt0_6", [](World& w) { return Pushed(w, 0.6f); }, kHalfOfStock},
                      Case{"WalkedIntoByPlacement", [](World& w) { return Walked(w, false); }, kHalfOfStock},
                      Case{"WalkedIntoByAKinematicBody", [](World& w) { return Walked(w, true); }, kHalfOfStock},
                      Case{"StackRidesASled", Sled, [](float ours, float) { return ours < 0.1f; }},
                      Case{"OverhangingTowerTopples", Tower, [](float ours, float) { return ours > 1.5f; }},
                      Case{"RemovedSupportingBody", [](World& w) { return SupportGone(w, Support::Body); },
                           [](float ours, float) { return ours < 0.05f; }, false},
                      Case{"RemovedSupportingVolume", [](World& w) { return SupportGone(w, Support::Volume); },
                           [](float ours, float) { return ours < 0.05f; }, false},
                      Case{"MovedSupportingVolume", [](World& w) { return SupportGone(w, Support::MovedVolume); },
                           [](float ours, float) { return ours < 0.05f; }, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
