// Convex hulls against boxes: the pieces a sword cut leaves, on the track.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/ConvexHullCollider.h"

namespace physics_test {
namespace {

using engine::GameObject;

// Bullet rounds a hull off by this much beyond its points.
constexpr float kHullMargin = 0.04f;

// It gets no Rigidbody, so nothing in these tests moves it. `size` is the full edge length:
// Vec3(4, 1, 4) centred on the origin has its top face at y = 0.5.
GameObject& StaticBox(engine::Engine& e, Vec3 at, Vec3 size) {
  auto& go = e.CreateObject("box");
  go.transform().Position(at);
  go.AddComponent<engine::BoxCollider>().Size(size);
  return go;
}

// The top lies at -0.5 + 1/2 = 0, so a resting height can be read straight off a piece's y.
GameObject& Floor(engine::Engine& e) { return StaticBox(e, Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }

std::vector<Vec3> Cube(float half) {
  std::vector<Vec3> out;
  // The three low bits of i pick the signs of x, y and z: i = 5 gives (half, -half, half).
  for (int i = 0; i < 8; ++i) out.emplace_back(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
  return out;
}

// A twelve-sided prism standing on its base: twelve corners touch the floor at once.
std::vector<Vec3> Prism(float radius, float half) {
  std::vector<Vec3> out;
  for (int s = 0; s < 12; ++s) {
    // Steps of 30 degrees; each adds one bottom and one top corner, 24 points in all.
    const float a = 6.2831853f * static_cast<float>(s) / 12.0f;
    out.emplace_back(radius * std::cos(a), -half, radius * std::sin(a));
    out.emplace_back(radius * std::cos(a), half, radius * std::sin(a));
  }
  return out;
}

GameObject& Hull(engine::Engine& e, Vec3 at, std::vector<Vec3> points, Vec3 euler = Vec3(0.0f)) {
  auto& go = e.CreateObject("piece");
  go.transform().Position(at);
  go.transform().EulerAngles(euler);
  go.AddComponent<engine::ConvexHullCollider>().Points(std::move(points));
  go.AddComponent<engine::Rigidbody>();
  return go;
}

struct RestCase {
  std::string name;
  bool floorFirst;  // decides which way round the pair reaches the contact search
  std::function<GameObject&(engine::Engine&)> make;
  // Height of the piece's origin at rest: its half height plus the margin, so 0.54 for the cube.
  float restY;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class HullRestsOnBox : public ::testing::TestWithParam<RestCase> {};

TEST_P(HullRestsOnBox, SettlesOnTheFaceWithoutSinkingOrRocking) {
  const RestCase& c = GetParam();
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  if (c.floorFirst) Floor(e);
  GameObject& piece = c.make(e);
  if (!c.floorFirst) Floor(e);
  // Added before the first tick, so the log hears the piece's contacts from the start.
  auto& log = piece.AddComponent<ContactLog>();
  // 150 steps of 0.02 s give the piece three seconds to fall and come to rest.
  for (int i = 0; i < 150; ++i) e.Tick(kStep);
  EXPECT_NEAR(piece.transform().Position().y, c.restY, 0.03f);
  EXPECT_LT(glm::length(piece.GetComponent<engine::Rigidbody>()->Velocity()), 0.05f);
  // A dot product of 0.999 allows a tilt of about 2.6 degrees, so the cube dropped at 12 degrees
  // (0.978) has to level out. A turn about the vertical does not count.
  EXPECT_GT(glm::dot(piece.transform().Rotation() * Vec3(0, 1, 0), Vec3(0, 1, 0)), 0.999f);
  // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
  ASSERT_FALSE(log.entries.empty());
  // The latest report may hold four points at most, even for the prism with twelve corners on the
  // floor.
  EXPECT_LE(log.entries.back().points, 4);
  EXPECT_NEAR(glm::distance(log.entries.back().normal, Vec3(0, 1, 0)), 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HullRestsOnBox,
    ::testing::Values(
        RestCase{"CubeFloorFirst", true,
                 [](engine::Engine& e) -> GameObject& { return Hull(e, Vec3(0, 0.8f, 0), Cube(0.5f)); },
                 0.5f + kHullMargin},
        RestCase{"CubePieceFirst", false,
                 [](engine::Engine& e) -> GameObject& { return Hull(e, Vec3(0, 0.8f, 0), Cube(0.5f)); },
                 0.5f + kHullMargin},
        RestCase{"PrismOnItsBase", true,
                 [](engine::Engine& e) -> GameObject& { return Hull(e, Vec3(0, 0.6f, 0), Prism(0.5f, 0.3f)); },
                 0.3f + kHullMargin},
        // Dropped turned a little about a level axis: it rocks onto its face and stays there.
        RestCase{"CubeDroppedOnACorner", true,
                 [](engine::Engine& e) -> GameObject& { return Hull(e, Vec3(0, 1.0f, 0), Cube(0.5f), Vec3(0, 0, 12)); },
                 0.5f + kHullMargin}),
    [](const auto& info) { return info.param.name; });

struct NormalCase {
  std::string name;
  Vec3 boxAt;
  Vec3 boxSize;
  Vec3 pieceAt;
  Vec3 normal;
};
void PrintTo(const NormalCase& c, std::ostream* os) { *os << c.name; }

class HullTouchesBox : public ::testing::TestWithParam<NormalCase> {};

TEST_P(HullTouchesBox, NormalPointsFromTheBoxTowardThePiece) {
  const NormalCase& c = GetParam();
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  StaticBox(e, c.boxAt, c.boxSize);
  GameObject& piece = Hull(e, c.pieceAt, Cube(0.25f));
  // Without gravity the piece is not pulled off the side face or the underside before its contact
  // is reported.
  piece.GetComponent<engine::Rigidbody>()->UseGravity(false);
  auto& log = piece.AddComponent<ContactLog>();
  e.Tick(kStep);
  // Must hold before entries[0] is read below.
  ASSERT_EQ(log.Count("enter"), 1);
  EXPECT_NEAR(glm::distance(log.entries[0].normal, glm::normalize(c.normal)), 0.0f, 0.02f);
}

// The pieces start just touching: 0.5 for the box, 0.25 for the cube and 0.04 of margin make 0.79,
// so a distance of 0.78 overlaps by 0.01. In the edge case the cube's points span x from 0.25 to
// 0.75, across the box's edge at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Places, HullTouchesBox,
    ::testing::Values(NormalCase{"OnTheTopFace", Vec3(0), Vec3(4, 1, 4), Vec3(0.3f, 0.78f, -0.2f), Vec3(0, 1, 0)},
                      NormalCase{"AgainstTheUnderside", Vec3(0), Vec3(4, 1, 4), Vec3(0, -0.78f, 0), Vec3(0, -1, 0)},
                      NormalCase{"AgainstASideFace", Vec3(0), Vec3(1, 4, 4), Vec3(0.78f, 0, 0), Vec3(1, 0, 0)},
                      // Half over the top edge: the general search takes it, and still finds the top face.
                      NormalCase{"HalfOverAnEdge", Vec3(0), Vec3(1, 1, 1), Vec3(0.5f, 0.78f, 0), Vec3(0, 1, 0)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physics_test
