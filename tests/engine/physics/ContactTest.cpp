/*
 * Drives small scenes step by step through the engine and checks which contact reports reach which
 * components, in what order and how often. A test builds a floor and balls with the fixture's
 * helpers, adds a ContactLog or a small listening component, moves objects by setting positions or
 * velocities, then calls Step and reads what was heard. Reports take three kinds here: "enter" on
 * the first step of a touch, "stay" on later ones and "trigger" when an overlap with a trigger
 * begins. Parameterised tests run one scene under several settings, and later ones change layers,
 * enabled state or lifetime between steps.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Collision;
using engine::Component;

using Kinds = std::vector<std::string>;

TEST_F(PhysicsTest, CollisionStartsThenStaysThenStopsAfterSeparation) {
  auto& floor = Floor();
  auto& ball = Ball("ball");
  auto& log = ball.AddComponent<ContactLog>();
  Step(3);
  EXPECT_EQ(log.Kinds(), (Kinds{"enter", "stay", "stay"}));
  EXPECT_EQ(log.entries[0].other, "floor");
  // Clearing the log first means that anything found after the next steps came from the separation
  // or later. The end of a contact adds no entry of its own.
  log.entries.clear();
  ball.transform().Position(Vec3(0, 10, 0));
  ball.GetComponent<engine::Rigidbody>()->UseGravity(false);
  Step(3);
  EXPECT_TRUE(log.entries.empty());
  (void)floor;
}

TEST_F(PhysicsTest, NormalPointsFromTheOtherColliderTowardTheReceiver) {
  auto& floor = Floor();
  auto& ball = Ball("ball");
  auto& ballLog = ball.AddComponent<ContactLog>();
  auto& floorLog = floor.AddComponent<ContactLog>();
  Step();
  ASSERT_EQ(ballLog.Count("enter"), 1);
  ASSERT_EQ(floorLog.Count("enter"), 1);
  // Comparing by distance also checks the sign: a flipped normal would be 2 away, not 0. One
  // contact thus gives its two receivers opposite normals.
  EXPECT_NEAR(glm::distance(ballLog.entries[0].normal, Vec3(0, 1, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(floorLog.entries[0].normal, Vec3(0, -1, 0)), 0.0f, 1e-4f);
  EXPECT_EQ(floorLog.entries[0].other, "ball");
  EXPECT_GE(ballLog.entries[0].points, 1);
}

TEST_F(PhysicsTest, EachKindOfReportReachesTheComponentsThatListenForIt) {
  // Beside components that listen for nothing, one that listens only for stays and one only for
  // enters: each hears its own kind every time, however often the others were passed over.
  Floor();
  auto& ball = Ball("ball");
  struct Quiet : Component {};
  struct Stays : Component {
    int heard = 0;
    void OnCollisionStay(const Collision&) override { ++heard; }
  };
  struct Enters : Component {
    int heard = 0;
    void OnCollisionEnter(const Collision&) override { ++heard; }
  };
  ball.AddComponent<Quiet>();
  auto& stays = ball.AddComponent<Stays>();
  auto& enters = ball.AddComponent<Enters>();
  Step(4);
  // Four steps on the floor give one enter on the first step and a stay on each of the other
  // three.
  EXPECT_EQ(stays.heard, 3);
  EXPECT_EQ(enters.heard, 1);
  ball.transform().Position(Vec3(0, 5, 0));
  Step(60);  // off the floor, then back on it
  // A second enter can only come if the contact was dropped while the ball was in the air;
  // otherwise the landing would count as one more stay.
  EXPECT_EQ(enters.heard, 2);
  EXPECT_GT(stays.heard, 3);
}

TEST_F(PhysicsTest, ReportCarriesTheOtherBodyAndThePointOfContact) {
  Floor();
  auto& a = Ball("a", Vec3(0, 0.5f, 0));
  // Two balls that rest on the floor at height 0.5 have radius 0.5, so centres 0.99 apart overlap
  // by 0.01. The contact should lie midway, at x = 0.495 and y = 0.5.
  auto& b = Ball("b", Vec3(0.99f, 0.5f, 0));
  struct Keep : Component {
    engine::Ref<engine::Rigidbody> body;
    Vec3 point{0.0f};
    void OnCollisionEnter(const Collision& c) override {
      // Ball "a" touches the floor as well, and that report must not overwrite the body and point
      // kept from "b".
      if (c.gameObject->Name() != "b") return;
      body = c.rigidbody;
      point = c.contacts[0].point;
    }
  };
  auto& keep = a.AddComponent<Keep>();
  Step();
  EXPECT_EQ(keep.body.Get(), b.GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(keep.point.x, 0.495f, 0.02f);
  EXPECT_NEAR(keep.point.y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ReportsAlsoReachTheBodysObjectForAChildCollider) {
  Floor();
  auto& hero = e.CreateObject("hero");
  hero.transform().Position(Vec3(0, 0.5f, 0));
  hero.AddComponent<engine::Rigidbody>();
  auto& bodyLog = hero.AddComponent<ContactLog>();
  auto& part = e.CreateObject("feet", &hero.transform());
  // The collider sits on the child while the Rigidbody sits on the parent. Both objects must hear
  // of the touch, and exactly once each.
  part.AddComponent<engine::SphereCollider>();
  auto& partLog = part.AddComponent<ContactLog>();
  Step();
  EXPECT_EQ(bodyLog.Kinds(), Kinds{"enter"});
  EXPECT_EQ(partLog.Kinds(), Kinds{"enter"});
}

TEST_F(PhysicsTest, PositionsSetEveryStepKeepOneLastingContact) {
  // The chase: a body is placed a little further every step and given a velocity toward its goal.
  Floor();
  auto& runner = Ball("runner");
  auto& log = runner.AddComponent<ContactLog>();
  auto* rb = runner.GetComponent<engine::Rigidbody>();
  for (int i = 0; i < 20; ++i) {
    runner.transform().Position(runner.transform().Position() + Vec3(0.05f, 0, 0));
    rb->Velocity(Vec3(2.5f, 0, 0));
    Step();
  }
  // Twenty steps split into one enter and 19 stays, so placing the body by hand must not break the
  // contact and begin a new one.
  EXPECT_EQ(log.Count("enter"), 1);
  EXPECT_EQ(log.Count("stay"), 19);
  // The placements alone add up to 20 * 0.05 = 1.0, so going beyond that shows that the velocity
  // moves the body too.
  EXPECT_GT(runner.transform().Position().x, 1.0f);
}

TEST_F(PhysicsTest, KinematicBodyMovedByPlacementPushesAndReports) {
  auto& ball = Ball("ball", Vec3(0, 0, 0));
  // Without gravity the ball would stay at x = 0, so its later shift can only come from the
  // pusher, which travels 60 * 0.05 = 3 units from x = -3 to the ball's starting point.
  ball.GetComponent<engine::Rigidbody>()->UseGravity(false);
  auto& pusher = e.CreateObject("pusher");
  pusher.transform().Position(Vec3(-3, 0, 0));
  pusher.AddComponent<engine::BoxCollider>();
  pusher.AddComponent<engine::Rigidbody>().IsKinematic(true);
  auto& log = ball.AddComponent<ContactLog>();
  for (int i = 0; i < 60; ++i) {
    pusher.transform().Position(pusher.transform().Position() + Vec3(0.05f, 0, 0));
    Step();
  }
  EXPECT_EQ(log.Count("enter"), 1);
  EXPECT_GT(ball.transform().Position().x, 0.2f);
}

// --- triggers ------------------------------------------------------------------------------------

struct TriggerCase {
  // Becomes the last part of the test's name through the generator below, so it must be unique and
  // hold only characters GoogleTest accepts.
  const char* name;
  bool kinematic;
};

class TriggerEnter : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerEnter, OncePerOverlap) {
  auto& pad = e.CreateObject("pad");
  auto& box = pad.AddComponent<engine::BoxCollider>();
  box.Size(Vec3(2, 2, 2));
  box.IsTrigger(true);
  auto& padLog = pad.AddComponent<ContactLog>();
  auto& hero = Ball("hero", Vec3(-4, 0, 0));
  auto* rb = hero.GetComponent<engine::Rigidbody>();
  // Keeps the hero level with the pad for the whole walk, and lets the final check on vertical
  // velocity expect exactly zero.
  rb->UseGravity(false);
  rb->IsKinematic(GetParam().kinematic);
  auto& heroLog = hero.AddComponent<ContactLog>();
  auto walk = [&](float dx, int steps) {
    for (int i = 0; i < steps; ++i) {
      hero.transform().Position(hero.transform().Position() + Vec3(dx, 0, 0));
      Step();
    }
  };
  walk(0.1f, 60);  // in, through, and out to x = 2
  // The overlap lasts for many steps, as the pad is 2 wide and the hero moves 0.1 a step, yet each
  // side gets a single report.
  EXPECT_EQ(padLog.Kinds(), Kinds{"trigger"});
  EXPECT_EQ(heroLog.Kinds(), Kinds{"trigger"});
  EXPECT_EQ(heroLog.entries[0].other, "pad");
  walk(-0.1f, 60);  // back through it
  // Leaving the pad makes the next entry count as new, so the way back brings the total to two.
  EXPECT_EQ(padLog.Count("trigger"), 2);
  EXPECT_EQ(padLog.Count("enter") + padLog.Count("stay"), 0);
  EXPECT_EQ(rb->Velocity().y, 0.0f);  // a trigger pushes nothing
}

INSTANTIATE_TEST_SUITE_P(Bodies, TriggerEnter,
                         ::testing::Values(TriggerCase{"Dynamic", false}, TriggerCase{"Kinematic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- layers --------------------------------------------------------------------------------------

struct LayerCase {
  int ball;
  int floor;
  bool meet;
};

class LayerFilter : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {
 protected:
  // Switches the pair off in one order only, before the test creates its objects. The cases then
  // try it as 8 on 9 and as 9 on 8.
  void SetUp() override { e.Layers().SetCollides(8, 9, false); }
};

TEST_P(LayerFilter, CollisionMatrixDecidesBothWays) {
  Floor(GetParam().floor);
  auto& ball = Ball("ball", Vec3(0, 0.5f, 0), GetParam().ball);
  auto& log = ball.AddComponent<ContactLog>();
  Step(10);
  EXPECT_EQ(log.Count("enter"), GetParam().meet ? 1 : 0);
  // A held ball stays near 0.5, while an unheld one has fallen below 0.4 after ten steps. This
  // catches a filter that hides the reports but still holds the ball up, or the reverse.
  EXPECT_EQ(ball.transform().Position().y > 0.4f, GetParam().meet);
}

// The first two cases are the blocked pair in either order. The others use layer 8 or 9 with a
// different partner, showing that blocking a pair doesn't shut its layers off from the rest.
INSTANTIATE_TEST_SUITE_P(Matrix, LayerFilter,
                         ::testing::Values(LayerCase{8, 9, false}, LayerCase{9, 8, false}, LayerCase{8, 8, true},
                                           LayerCase{0, 9, true}, LayerCase{9, 0, true}));

struct GroupCase {
  std::uint32_t lower;
  std::uint32_t upper;
  bool meet;
};

class GroupFilter : public PhysicsTest, public ::testing::WithParamInterface<GroupCase> {};

// Bodies of one non-zero group (the limbs of one ragdoll) pass through each other; any other two meet.
TEST_P(GroupFilter, BodiesOfOneGroupNeverMeet) {
  Floor();
  auto& lower = Ball("lower", Vec3(0, 0.5f, 0));
  lower.GetComponent<engine::Rigidbody>()->CollisionGroup(GetParam().lower);
  // Starts with a gap of 0.1 above the lower ball, whose top is at 1.0, so a first touch has to
  // come from falling.
  auto& upper = Ball("upper", Vec3(0, 1.6f, 0));
  upper.GetComponent<engine::Rigidbody>()->CollisionGroup(GetParam().upper);
  auto& log = upper.AddComponent<ContactLog>();
  Step(40);
  int touches = 0;
  // An upper ball that passes through the lower one lands on the floor and logs that too, so only
  // entries naming "lower" count.
  for (const auto& entry : log.entries) touches += entry.other == "lower" ? 1 : 0;
  EXPECT_EQ(touches > 0, GetParam().meet);
  // Resting on the lower ball puts the centre near 1.5, and resting on the floor near 0.5; 1.2
  // tells the two apart.
  EXPECT_EQ(upper.transform().Position().y > 1.2f, GetParam().meet);  // on the lower ball, or through it to the floor
}

// Zero with zero still meets, because zero means no group rather than a shared one.
INSTANTIATE_TEST_SUITE_P(Groups, GroupFilter,
                         ::testing::Values(GroupCase{0, 0, true}, GroupCase{1, 1, false}, GroupCase{1, 2, true},
                                           GroupCase{1, 0, true}, GroupCase{0, 1, true}));

TEST_F(PhysicsTest, LayerChangeTakesEffectAtTheNextStep) {
  e.Layers().SetCollides(8, 9, false);
  Floor(8);
  auto& ball = Ball("ball", Vec3(0, 0.5f, 0), 8);
  auto& log = ball.AddComponent<ContactLog>();
  Step(2);
  ASSERT_EQ(log.Kinds(), (Kinds{"enter", "stay"}));
  ball.Layer(9);
  Step(2);
  // Still the two entries from before the change: the contact ends without a report.
  EXPECT_EQ(log.entries.size(), 2u);
  EXPECT_LT(ball.transform().Position().y, 0.5f);  // falling through
  ball.transform().Position(Vec3(0, 0.5f, 0));
  ball.Layer(8);
  Step();
  // The filtered steps ended the old contact, so allowing the pair again gives an enter and not a
  // further stay.
  EXPECT_EQ(log.entries.back().kind, "enter");
}

// --- leaving the world ---------------------------------------------------------------------------

TEST_F(PhysicsTest, DisabledColliderTakesNoPartInContacts) {
  auto& floor = Floor();
  auto* box = floor.GetComponent<engine::BoxCollider>();
  box->Enabled(false);
  auto& ball = Ball("ball");
  auto& log = ball.AddComponent<ContactLog>();
  Step(5);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_LT(ball.transform().Position().y, 0.45f);
  ball.transform().Position(Vec3(0, 0.5f, 0));
  // Takes away the speed gained while falling, so the ball meets the enabled floor from the same
  // state as a freshly placed one.
  ball.GetComponent<engine::Rigidbody>()->Velocity(Vec3(0.0f));
  box->Enabled(true);
  Step();
  EXPECT_EQ(log.Kinds(), Kinds{"enter"});
}

TEST_F(PhysicsTest, DestroyedBodyLeavesTheWorldAndReportsNothingMore) {
  auto& floor = Floor();
  auto& floorLog = floor.AddComponent<ContactLog>();
  auto& ball = Ball("ball");
  // Taken before the destroy so that the test can ask afterwards whether the body is gone without
  // touching the ball itself.
  engine::Ref<engine::Rigidbody> body(ball.GetComponent<engine::Rigidbody>());
  Step(2);
  ASSERT_EQ(floorLog.Kinds(), (Kinds{"enter", "stay"}));
  e.Destroy(ball);
  Step(3);
  EXPECT_FALSE(body);
  EXPECT_EQ(floorLog.entries.size(), 2u);
}

// Ends the report for everyone behind it: deactivates or destroys its own object.
struct Quitter : Component {
  bool destroy = false;
  void OnCollisionEnter(const Collision&) override {
    if (destroy) {
      // Runs inside the callback, while the same contact still has receivers waiting, so dispatch
      // has to cope with its current object going away.
      engine().Destroy(*gameObject());
    } else {
      gameObject()->SetActive(false);
    }
  }
};

class LeavingDuringDispatch : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeavingDuringDispatch, LaterReceiversGetNothing) {
  auto& ball = Ball("ball");  // arrives first, so it hears of the contact before the floor
  // Must be added before the Counter: components on one object are expected to hear in the order
  // they were added, and a Counter placed first would count the enter.
  ball.AddComponent<Quitter>().destroy = GetParam();
  struct Counter : Component {
    // Counts through a pointer because the component may be destroyed before the test reads the
    // result.
    int* reports = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*reports; }
    void OnCollisionStay(const Collision&) override { ++*reports; }
  };
  int ballReports = 0;  // outlives the ball's components
  ball.AddComponent<Counter>().reports = &ballReports;
  auto& floor = Floor();
  auto& floorLog = floor.AddComponent<ContactLog>();
  Step(3);
  EXPECT_EQ(ballReports, 0);
  EXPECT_TRUE(floorLog.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingDuringDispatch, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Destroyed" : "Deactivated"; });

TEST_F(PhysicsTest, TriggerEntersComeBeforeCollisionReports) {
  Floor();
  auto& ball = Ball("ball");
  // Created after the floor and the ball, so creation order can't be what puts its report first.
  // The ball starts inside the zone and on the floor, which makes both reports fall in one step.
  auto& zone = e.CreateObject("zone");
  auto& box = zone.AddComponent<engine::BoxCollider>();
  box.IsTrigger(true);
  box.Size(Vec3(4, 4, 4));
  auto& log = ball.AddComponent<ContactLog>();
  Step();
  EXPECT_EQ(log.Kinds(), (Kinds{"trigger", "enter"}));
}

}  // namespace
}  // namespace physics_test
