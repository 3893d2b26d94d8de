#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint.h"

namespace physics_test {
namespace {

// A small scene with a pile, a chase, a swinging hinge and pushes; returns every object's placement.
std::vector<float> RunScene() {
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

  for (int step = 0; step < 150; ++step) {
    const Vec3 target = objects[0]->transform().Position();
    const Vec3 to = glm::normalize(target - chaser.transform().Position());
    chaser.transform().Position(chaser.transform().Position() + to * 0.05f);
    chaserBody.Velocity(to * 2.5f);
    barBody.AddRelativeForce(Vec3(30.0f * std::sin(step * 0.1f), 0, 10));
    e.Tick(kStep);
  }
  std::vector<float> out;
  for (auto* go : objects) {
    const Vec3 p = go->transform().Position();
    const engine::Quat q = go->transform().Rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return out;
}

TEST(PhysicsDeterminism, SameSceneSameInputsSamePlacementsBitForBit) {
  const std::vector<float> first = RunScene();
  const std::vector<float> second = RunScene();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // The scene did move: the pile fell and the chaser walked.
  EXPECT_LT(first[1], 0.6f + 1.1f * 0);
}

}  // namespace
}  // namespace physics_test
