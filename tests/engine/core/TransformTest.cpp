/*
 * Checks how Euler angles, positions, scales and parent links combine into world placements. The
 * angle cases pin down the conventions that the hierarchy cases rely on for their expected
 * numbers. Those build objects in an Engine and write through the local or world view, then read
 * the result back. The parameterised move suite reads a leaf, changes something in or beside its
 * chain of parents and reads again, so a stale placement shows as a wrong position.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/Vec3Near.h"

using engine::Engine;
using engine::Vec3;

namespace {

using testing_support::ExpectNear;

// Angles are in degrees and +Z is forward: a quarter turn about Y carries +Z to +X and +X to -Z.
TEST(Transform, YawOf90TurnsForwardIntoRight) {
  Engine e;
  auto& t = e.CreateObject().transform();
  t.EulerAngles({0, 90, 0});
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(t.Right(), {0, 0, -1});
}

struct EulerCase {
  Vec3 in;
  Vec3 expected;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
  const auto& c = GetParam();
  const Vec3 out = engine::QuatToEuler(engine::EulerToQuat(c.in));
  ExpectNear(out, c.expected, 1e-2f);
  // The angles read back describe the same rotation.
  const engine::Quat a = engine::EulerToQuat(c.in);
  const engine::Quat b = engine::EulerToQuat(out);
  // q and -q are the same rotation, hence the absolute value. A yaw of 450 has a half angle of 225
  // degrees and a yaw of 90 one of 45; those lie 180 degrees apart, which makes the dot product
  // -1.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
}

// Angles outside the range come back shifted by whole turns: -10 as 350, -90 as 270, 450 as 90.
// Pitch stays within 90 degrees of level here, because beyond that a second triple names the same
// rotation: {100, 0, 0} equals {80, 180, 180}.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, -90, 0}, {350, 270, 0}}, EulerCase{{0, 450, 0}, {0, 90, 0}},
                                           EulerCase{{30, 200, 350}, {30, 200, 350}}));

TEST(Transform, OrderIsYawAfterPitchAfterRoll) {
  // Roll first, then pitch, then yaw: a roll of 90 takes right to up; a pitch of 90 then takes up to
  // forward; a yaw of 90 takes forward to right.
  const engine::Quat q = engine::EulerToQuat({90, 90, 90});
  ExpectNear(q * Vec3(1, 0, 0), {1, 0, 0});
}

TEST(Transform, WorldAndLocalWithParent) {
  Engine e;
  auto& p = e.CreateObject("p").transform();
  auto& c = e.CreateObject("c", &p).transform();
  p.Position({10, 0, 0});
  p.EulerAngles({0, 90, 0});
  p.LocalScale({2, 2, 2});
  c.LocalPosition({0, 0, 1});
  // Scale, then turn, then shift: {0, 0, 1} doubles to {0, 0, 2}, the yaw takes it to {2, 0, 0},
  // and the parent's position adds 10.
  ExpectNear(c.Position(), {12, 0, 0});
  c.Position({10, 0, 4});
  // The same steps undone: taking off the parent's position leaves {0, 0, 4}, turning back gives
  // {-4, 0, 0}, and halving gives {-2, 0, 0}.
  ExpectNear(c.LocalPosition(), {-2, 0, 0});
  ExpectNear(c.Forward(), {1, 0, 0});
  ExpectNear(c.LossyScale(), {2, 2, 2});
}

TEST(Transform, SetParentKeepingOrNotKeepingWorld) {
  Engine e;
  auto& p = e.CreateObject("p").transform();
  p.Position({5, 0, 0});
  auto& a = e.CreateObject("a").transform();
  auto& b = e.CreateObject("b").transform();
  a.Position({1, 1, 1});
  b.Position({1, 1, 1});
  // Keeping the world placement rewrites the local one, here to {-4, 1, 1}. Not keeping it leaves
  // the local {1, 1, 1}, which under a parent at x = 5 stands at {6, 1, 1}.
  a.SetParent(&p, true);
  b.SetParent(&p, false);
  ExpectNear(a.Position(), {1, 1, 1});
  ExpectNear(b.Position(), {6, 1, 1});
  EXPECT_EQ(p.Find("a"), &a);
  EXPECT_EQ(p.ChildCount(), 2);
  // Cycles are refused.
  EXPECT_FALSE(p.SetParent(&a));
  // With the second argument left out the world placement is kept; otherwise a would land at its
  // local {-4, 1, 1}.
  a.SetParent(nullptr);
  ExpectNear(a.Position(), {1, 1, 1});
  EXPECT_EQ(p.ChildCount(), 1);
}

// World placements are kept between reads; whatever moves a transform or one of its parents must show
// in the next read of every descendant, however deep, and a change to a sibling must not.
struct Move {
  const char* name;
  void (*apply)(engine::Transform& root, engine::Transform& mid, engine::Transform& other);
  Vec3 leafPosition;  // where the leaf stands afterwards
};

class TransformReadAfterMove : public ::testing::TestWithParam<Move> {};

TEST_P(TransformReadAfterMove, LeafSeesIt) {
  Engine e;
  auto& root = e.CreateObject("root").transform();
  auto& mid = e.CreateObject("mid", &root).transform();
  auto& leaf = e.CreateObject("leaf", &mid).transform();
  auto& other = e.CreateObject("other").transform();
  other.Position({100, 0, 0});
  mid.LocalPosition({0, 0, 1});
  leaf.LocalPosition({0, 0, 1});
  ExpectNear(leaf.Position(), {0, 0, 2});  // read once: the placements are now kept
  ExpectNear(mid.Position(), {0, 0, 1});
  GetParam().apply(root, mid, other);
  ExpectNear(leaf.Position(), GetParam().leafPosition);
}

INSTANTIATE_TEST_SUITE_P(Moves, TransformReadAfterMove,
                         ::testing::Values(Move{"RootMoved",
                                                [](auto& root, auto&, auto&) {
                                                  root.Position({3, 0, 0});
                                                },
                                                {3, 0, 2}},
                                           Move{"RootTurned",
                                                [](auto& root, auto&, auto&) {
                                                  root.EulerAngles({0, 90, 0});
                                                },
                                                {2, 0, 0}},
                                           Move{"RootScaled",
                                                [](auto& root, auto&, auto&) {
                                                  root.LocalScale({1, 1, 3});
                                                },
                                                {0, 0, 6}},
                                           Move{"MidMovedLocally",
                                                [](auto&, auto& mid, auto&) {
                                                  mid.LocalPosition({0, 1, 1});
                                                },
                                                {0, 1, 2}},
                                           Move{"MidMovedUnderOther",
                                                [](auto&, auto& mid, auto& other) { mid.SetParent(&other, false); },
                                                {100, 0, 2}},
                                           Move{"MidMadeARoot",
                                                [](auto& root, auto& mid, auto&) {
                                                  root.Position({5, 0, 0});
                                                  (void)mid.Position();  // read between the two changes
                                                  // Dropping the parent without keeping the world
                                                  // placement leaves mid at its local {0, 0, 1}, so
                                                  // root's shift of 5 must vanish from the leaf too.
                                                  // The leaf itself has not been read since root
                                                  // moved, only mid has.
                                                  mid.SetParent(nullptr, false);
                                                },
                                                {0, 0, 2}},
                                           Move{"SiblingTreeMoved",
                                                [](auto&, auto&, auto& other) {
                                                  other.Position({-7, 0, 0});
                                                },
                                                {0, 0, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, LookAt) {
  Engine e;
  auto& t = e.CreateObject().transform();
  t.Position({0, 0, 0});
  // The target is level with the object, so turning to it needs no pitch and up stays vertical.
  t.LookAt({-3, 0, 0});
  ExpectNear(t.Forward(), {-1, 0, 0});
  ExpectNear(t.Up(), {0, 1, 0});
}

}  // namespace
