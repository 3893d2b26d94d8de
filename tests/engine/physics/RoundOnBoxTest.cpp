// Capsules and balls against boxes: the tracks are boxes and every enemy is a capsule with a ball for a
// chest, so these contacts carry most of the game.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::GameObject;

GameObject& StaticBox(engine::Engine& e, Vec3 at, Vec3 size, Vec3 euler = Vec3(0.0f)) {
  auto& go = e.CreateObject("box");
  go.transform().Position(at);
  go.transform().EulerAngles(euler);
  go.AddComponent<engine::BoxCollider>().Size(size);
  return go;
}

// The usual floor: top at y = 0.
GameObject& Floor(engine::Engine& e) { return StaticBox(e, Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

GameObject& Capsule(engine::Engine& e, Vec3 at, int direction = 1, Vec3 center = Vec3(0.0f)) {
  auto& go = e.CreateObject("round");
  go.transform().Position(at);
  auto& c = go.AddComponent<engine::CapsuleCollider>();
  c.Radius(0.5f);
  c.Height(2.0f);
  c.Direction(direction);
  c.Center(center);
  go.AddComponent<engine::Rigidbody>();
  return go;
}

GameObject& ShortCapsule(engine::Engine& e, Vec3 at) {
  GameObject& go = Capsule(e, at);
  go.GetComponent<engine::CapsuleCollider>()->Height(1.0f);  // as tall as it is wide: a ball
  return go;
}

GameObject& Ball(engine::Engine& e, Vec3 at) {
  auto& go = e.CreateObject("round");
  go.transform().Position(at);
  go.AddComponent<engine::SphereCollider>().Radius(0.5f);
  go.AddComponent<engine::Rigidbody>();
  return go;
}

// A body dropped on a floor settles where its lowest point touches the floor top. Which of the two
// is made first decides the order in which the pair reaches the contact search, so both orders are
// here.
struct RestCase {
  std::string name;
  bool floorFirst;
  std::function<GameObject&(engine::Engine&)> make;
  float restY;  // of the body's object
};
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RoundRestsOnBox : public ::testing::TestWithParam<RestCase> {};

TEST_P(RoundRestsOnBox, SettlesOnTheTopFaceWithoutSinkingOrTipping) {
  const RestCase& c = GetParam();
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  if (c.floorFirst) Floor(e);
  GameObject& body = c.make(e);
  if (!c.floorFirst) Floor(e);
  const engine::Quat start = body.transform().Rotation();
  for (int i = 0; i < 150; ++i) e.Tick(kStep);
  EXPECT_NEAR(body.transform().Position().y, c.restY, 0.03f);
  EXPECT_LT(glm::length(body.GetComponent<engine::Rigidbody>()->Velocity()), 0.05f);
  // Two points hold a capsule that lies along the face: it neither rocks nor rolls off its line.
  const Vec3 up = body.transform().Rotation() * Vec3(0, 1, 0);
  const Vec3 wasUp = start * Vec3(0, 1, 0);
  EXPECT_GT(glm::dot(up, wasUp), 0.999f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RoundRestsOnBox,
    ::testing::Values(
        RestCase{"StandingCapsuleFloorFirst", true,
                 [](engine::Engine& e) -> GameObject& { return Capsule(e, Vec3(0, 1.2f, 0)); }, 1.0f},
        RestCase{"StandingCapsuleCapsuleFirst", false,
                 [](engine::Engine& e) -> GameObject& { return Capsule(e, Vec3(0, 1.2f, 0)); }, 1.0f},
        RestCase{"LyingCapsuleFloorFirst", true,
                 [](engine::Engine& e) -> GameObject& { return Capsule(e, Vec3(0, 0.7f, 0), 2); }, 0.5f},
        RestCase{"LyingCapsuleCapsuleFirst", false,
                 [](engine::Engine& e) -> GameObject& { return Capsule(e, Vec3(0, 0.7f, 0), 0); }, 0.5f},
        // As the enemies are built: the capsule stands on the object's origin.
        RestCase{"CapsuleAboveItsOrigin", true,
                 [](engine::Engine& e) -> GameObject& { return Capsule(e, Vec3(0, 0.2f, 0), 1, Vec3(0, 1, 0)); }, 0.0f},
        RestCase{"CapsuleAsTallAsItIsWide", true,
                 [](engine::Engine& e) -> GameObject& { return ShortCapsule(e, Vec3(0, 0.7f, 0)); }, 0.5f},
        RestCase{"BallFloorFirst", true, [](engine::Engine& e) -> GameObject& { return Ball(e, Vec3(0, 0.7f, 0)); },
                 0.5f},
        RestCase{"BallBallFirst", false, [](engine::Engine& e) -> GameObject& { return Ball(e, Vec3(0, 0.7f, 0)); },
                 0.5f},
        // Its core starts inside the floor: a hard landing pushes it back out, upwards.
        RestCase{"CapsuleStartingDeepInTheFloor", true,
                 [](engine::Engine& e) -> GameObject& { return Capsule(e, Vec3(0, 0.3f, 0)); }, 1.0f}),
    [](const auto& info) { return info.param.name; });

// A capsule that lands lying along a face touches it at both ends from its first contact on, so
// that it lies level at once instead of rocking onto its second point over later steps.
TEST(LyingCapsuleOnBox, TouchesAtBothEndsFromItsFirstContact) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  Floor(e);
  for (int direction : {0, 2}) {
    SCOPED_TRACE(direction);
    GameObject& capsule = Capsule(e, Vec3(4.0f * direction, 0.505f, 0), direction);
    auto& log = capsule.AddComponent<ContactLog>();
    for (int i = 0; i < 10 && log.entries.empty(); ++i) e.Tick(kStep);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.front().kind, "enter");
    EXPECT_EQ(log.entries.front().points, 2);
  }
}

// The first contact's normal, as the round body hears it, points from the box toward the body.
struct NormalCase {
  std::string name;
  std::function<void(engine::Engine&)> makeBox;
  std::function<GameObject&(engine::Engine&)> makeRound;
  Vec3 normal;
};
void PrintTo(const NormalCase& c, std::ostream* os) { *os << c.name; }

class RoundTouchesBox : public ::testing::TestWithParam<NormalCase> {};

TEST_P(RoundTouchesBox, NormalPointsFromTheBoxTowardTheBody) {
  const NormalCase& c = GetParam();
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  c.makeBox(e);
  GameObject& round = c.makeRound(e);
  round.GetComponent<engine::Rigidbody>()->UseGravity(false);
  auto& log = round.AddComponent<ContactLog>();
  e.Tick(kStep);
  ASSERT_EQ(log.Count("enter"), 1);
  EXPECT_NEAR(glm::distance(log.entries[0].normal, glm::normalize(c.normal)), 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Places, RoundTouchesBox,
    ::testing::Values(
        // A ball over the box's edge along z, closer to the edge than its radius.
        NormalCase{"BallOnAnEdge", [](engine::Engine& e) { StaticBox(e, Vec3(0), Vec3(1)); },
                   [](engine::Engine& e) -> GameObject& { return Ball(e, Vec3(0.8f, 0.8f, 0)); }, Vec3(1, 1, 0)},
        NormalCase{"BallOnACorner", [](engine::Engine& e) { StaticBox(e, Vec3(0), Vec3(1)); },
                   [](engine::Engine& e) -> GameObject& { return Ball(e, Vec3(0.75f, 0.75f, -0.75f)); },
                   Vec3(1, 1, -1)},
        // A box turned 30 degrees about z: its top face leans toward -x.
        NormalCase{"CapsuleOnATurnedBox",
                   [](engine::Engine& e) { StaticBox(e, Vec3(0, -0.5f, 0), Vec3(6, 1, 6), Vec3(0, 0, 30)); },
                   [](engine::Engine& e) -> GameObject& {
                     // Its lower end a little nearer the face than its radius.
                     return Capsule(e, Vec3(-0.495f, 0.857f, 0));
                   },
                   Vec3(-0.5f, 0.866f, 0)},
        // Lying across the box's side face, below the top: touched from the side, not the top.
        NormalCase{"LyingCapsuleAgainstASide", [](engine::Engine& e) { StaticBox(e, Vec3(0), Vec3(1, 4, 4)); },
                   [](engine::Engine& e) -> GameObject& { return Capsule(e, Vec3(0.98f, 0, 0), 2); }, Vec3(1, 0, 0)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physics_test
