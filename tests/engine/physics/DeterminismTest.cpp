#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "PhysicsFixture.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/Stickman.h"

namespace physics_test {
namespace {

// A small scene with a pile, a chase, a swinging hinge, a body of two volumes, a cut piece, a limited
// hinge, pushes, two stickmen collapsing onto each other, a capsule lying on a block, and a box that
// falls asleep and is woken by a ball rolled into it; returns every object's placement and velocity after `steps`
// steps.
std::vector<float> RunScene(int steps = 150) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  auto& floor = e.CreateObject("floor");
  floor.transform().Position(Vec3(0, -0.5f, 0));
  floor.AddComponent<engine::BoxCollider>().Size(Vec3(40, 1, 40));
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < 12; ++i) {
    auto& box = e.CreateObject("box");
    box.transform().Position(Vec3(0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)));
    box.transform().EulerAngles(Vec3(0, 13.0f * i, 0));
    box.AddComponent<engine::BoxCollider>();
    box.AddComponent<engine::Rigidbody>();
    objects.push_back(&box);
  }
  auto& chaser = e.CreateObject("chaser");
  chaser.transform().Position(Vec3(-5, 1, -5));
  chaser.AddComponent<engine::CapsuleCollider>();
  auto& chaserBody = chaser.AddComponent<engine::Rigidbody>();
  objects.push_back(&chaser);
  auto& bar = e.CreateObject("bar");
  bar.transform().Position(Vec3(5, 3, 0));
  bar.AddComponent<engine::BoxCollider>().Size(Vec3(2, 0.2f, 0.2f));
  auto& barBody = bar.AddComponent<engine::Rigidbody>();
  auto& hinge = bar.AddComponent<engine::HingeJoint>();
  hinge.Anchor(Vec3(-1, 0, 0));
  hinge.Axis(Vec3(0, 0, 1));
  objects.push_back(&bar);
  // An enemy's kind of body: a capsule and a chest ball on one body, pushed over at step 40.
  auto& enemy = e.CreateObject("enemy");
  enemy.transform().Position(Vec3(3, 0, 4));
  enemy.AddComponent<engine::CapsuleCollider>().Center(Vec3(0, 1, 0));
  auto& enemyBody = enemy.AddComponent<engine::Rigidbody>();
  enemyBody.Mass(2.0f);
  auto& chest = e.CreateObject("chest", &enemy.transform());
  chest.transform().LocalPosition(Vec3(0, 1.3f, 0));
  chest.AddComponent<engine::SphereCollider>().Radius(0.25f);
  objects.push_back(&enemy);
  // A living enemy's kind of body: one capsule standing on its object's origin, turning about the
  // vertical only, walked into the pile.
  auto& walker = e.CreateObject("walker");
  walker.transform().Position(Vec3(4, 0, -3));
  walker.AddComponent<engine::CapsuleCollider>().Center(Vec3(0, 1, 0));
  auto& walkerBody = walker.AddComponent<engine::Rigidbody>();
  walkerBody.Mass(2.0f);
  walkerBody.FreezeRotation(true, false, true);
  objects.push_back(&walker);
  // A piece of a cut dropping onto the floor, tilted.
  auto& piece = e.CreateObject("piece");
  piece.transform().Position(Vec3(-3, 1.5f, 2));
  piece.transform().EulerAngles(Vec3(20, 30, 10));
  std::vector<Vec3> corners;
  for (int i = 0; i < 8; ++i) corners.emplace_back(i & 1 ? 0.3f : -0.3f, i & 2 ? 0.1f : -0.15f, i & 4 ? 0.2f : -0.25f);
  piece.AddComponent<engine::ConvexHullCollider>().Points(corners);
  piece.AddComponent<engine::Rigidbody>().Mass(0.5f);
  objects.push_back(&piece);
  // A limited, sprung hinge hanging from the world.
  auto& flap = e.CreateObject("flap");
  flap.transform().Position(Vec3(-5, 4, 0));
  flap.AddComponent<engine::BoxCollider>().Size(Vec3(0.2f, 1.5f, 0.2f));
  auto& flapBody = flap.AddComponent<engine::Rigidbody>();
  auto& flapHinge = flap.AddComponent<engine::HingeJoint>();
  flapHinge.Anchor(Vec3(0, 0.75f, 0));
  flapHinge.Axis(Vec3(1, 0, 0));
  flapHinge.UseLimits(true);
  flapHinge.Limits({-30.0f, 60.0f});
  flapHinge.UseSpring(true);
  flapHinge.Spring({20.0f, 1.0f, 10.0f});
  objects.push_back(&flap);

  // Two stickmen dropped across each other: limb joints, a heap that comes to rest.
  std::vector<StickmanLimb> limbs = Stickman(e, "man1", Vec3(8, 0.4f, 8), 1);
  const std::vector<StickmanLimb> second = Stickman(e, "man2", Vec3(8.3f, 0.9f, 7.9f), 2);
  limbs.insert(limbs.end(), second.begin(), second.end());
  for (const StickmanLimb& l : limbs) objects.push_back(l.body->gameObject());
  // A capsule lying on a block (it rests on its two end points).
  auto& block = e.CreateObject("block");
  block.transform().Position(Vec3(-8, 0.5f, -8));
  block.AddComponent<engine::BoxCollider>().Size(Vec3(2, 1, 2));
  auto& lying = e.CreateObject("lying");
  lying.transform().Position(Vec3(-8, 1.3f, -8));
  lying.transform().EulerAngles(Vec3(0, 0, 90));
  lying.AddComponent<engine::CapsuleCollider>().Radius(0.25f);
  lying.AddComponent<engine::Rigidbody>();
  objects.push_back(&lying);
  // A box that sleeps, and the ball that wakes it at step 200.
  auto& sleeper = e.CreateObject("sleeper");
  sleeper.transform().Position(Vec3(-8, 0.5f, 8));
  sleeper.AddComponent<engine::BoxCollider>();
  sleeper.AddComponent<engine::Rigidbody>();
  objects.push_back(&sleeper);
  auto& waker = e.CreateObject("waker");
  waker.transform().Position(Vec3(-11, 0.5f, 8));
  waker.AddComponent<engine::SphereCollider>();
  auto& wakerBody = waker.AddComponent<engine::Rigidbody>();
  wakerBody.Mass(3.0f);
  objects.push_back(&waker);

  // What slept and woke: the sleeper before the ball came and after, the heap of stickmen.
  float sleptBefore = 0.0f, wokeAfter = 0.0f, heapSlept = 0.0f;
  auto& sleeperBody = *sleeper.GetComponent<engine::Rigidbody>();
  for (int step = 0; step < steps; ++step) {
    if (step == 199) sleptBefore = sleeperBody.IsSleeping() ? 1.0f : 0.0f;
    if (step == 230) wokeAfter = sleeperBody.IsSleeping() ? 0.0f : 1.0f;
    if (step == 200) wakerBody.Velocity(Vec3(8, 0, 0));
    if (std::all_of(limbs.begin(), limbs.end(), [](const StickmanLimb& l) { return l.body->IsSleeping(); }))
      heapSlept = 1.0f;
    const Vec3 target = objects[0]->transform().Position();
    const Vec3 to = glm::normalize(target - chaser.transform().Position());
    chaser.transform().Position(chaser.transform().Position() + to * 0.05f);
    chaserBody.Velocity(to * 2.5f);
    const Vec3 toPile = glm::normalize(Vec3(0, 0, 0) - walker.transform().Position());
    walker.transform().Position(walker.transform().Position() + Vec3(toPile.x, 0, toPile.z) * 0.03f);
    barBody.AddRelativeForce(Vec3(30.0f * std::sin(step * 0.1f), 0, 10));
    if (step == 40) enemyBody.AddForce(Vec3(-600, 300, 0));
    if (step == 60) flapBody.AddForce(Vec3(0, 0, 400));
    e.Tick(kStep);
  }
  std::vector<float> out;
  for (auto* go : objects) {
    const Vec3 p = go->transform().Position();
    const engine::Quat q = go->transform().Rotation();
    const auto* body = go->GetComponent<engine::Rigidbody>();
    const Vec3 v = body ? body->Velocity() : Vec3(0.0f);
    const Vec3 w = body ? body->AngularVelocity() : Vec3(0.0f);
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z});
  }
  out.insert(out.end(), {sleptBefore, wokeAfter, heapSlept});
  return out;
}

// FNV-1a over the bits of every number.
std::uint64_t Hash(const std::vector<float>& values) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (float f : values) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xFFu;
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

TEST(PhysicsDeterminism, SameSceneSameInputsSamePlacementsBitForBit) {
  const std::vector<float> first = RunScene();
  const std::vector<float> second = RunScene();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // The scene did move: the pile fell and the chaser walked; the box slept, the ball woke it, and the
  // stickmen came to rest and slept.
  EXPECT_LT(first[1], 0.6f + 1.1f * 0);
  const std::vector<float> full = RunScene(300);
  EXPECT_EQ(full[full.size() - 3], 1.0f) << "the sleeper slept";
  EXPECT_EQ(full[full.size() - 2], 1.0f) << "the ball woke it";
  EXPECT_EQ(full[full.size() - 1], 1.0f) << "the stickmen slept";
}

// The promise that a seed replays a game rests on the simulation giving the same numbers on every
// build and machine. This pins them: a change of compiler flags, of the Bullet library or of the
// engine's physics that alters play shows here. A change that alters play on purpose updates the
// number in the same commit and says why.
TEST(PhysicsDeterminism, AFixedSceneEndsInThePinnedState) {
  constexpr std::uint64_t kPinned = 0xb0af37059e2fb01aull;
  const std::vector<float> state = RunScene(300);
  EXPECT_EQ(Hash(state), kPinned) << "0x" << std::hex << Hash(state);
}

}  // namespace
}  // namespace physics_test
