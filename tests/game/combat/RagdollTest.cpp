// The shipped enemy template dies as a ragdoll of limbs: loaded through the content loader with the
// shipped layer table, on a flat track.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Limb.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SwingTwistJoint.h"
#include "engine/render/Renderer.h"
#include "engine/slicer/Plane.h"
#include "engine/slicer/SliceResult.h"
#include "engine/slicer/SliceableCharacter.h"
#include "engine/slicer/Slicer.h"
#include "game/GameModule.h"
#include "game/combat/EnemyBrain.h"
#include "game/flow/LevelController.h"

namespace combat_test {
namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr float kFloorTop = 0.0f;
constexpr float kFloorHalf = 30.0f;

class RagdollTest : public ::testing::Test {
 protected:
  RagdollTest() {
    e.GetLogger().SetConsole(false);
    game::Install(e);
    library = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content",
                                                       e.GetSystem<engine::ComponentRegistry>(), e.Layers());
    EXPECT_TRUE(library->LoadLayerTable(e.Layers()));
    enemyPrefab = library->LoadTemplate("Enemy");
    for (const auto& p : library->Problems()) ADD_FAILURE() << p.ToString();
    auto& floor = e.CreateObject("Track");
    floor.transform().Position(Vec3(0.0f, kFloorTop - 0.5f, 0.0f));
    floor.AddComponent<engine::BoxCollider>().Size(Vec3(2 * kFloorHalf, 1.0f, 2 * kFloorHalf));
  }

  LevelController& Level(Weapons weapon) {
    auto& level = e.CreateObject("LevelController").AddComponent<LevelController>();
    level._weapon = weapon;
    return level;
  }

  EnemyBrain& Enemy(const Vec3& at = Vec3(0.0f)) {
    engine::GameObject& go = e.Instantiate(*enemyPrefab, at, engine::Quat(1, 0, 0, 0));
    Step();
    return *go.GetComponent<EnemyBrain>();
  }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) e.Tick(kStep);
  }

  static std::vector<engine::Rigidbody*> Limbs(const EnemyBrain& enemy) {
    std::vector<engine::Rigidbody*> out;
    for (const auto& limb : enemy.GetComponent<engine::Ragdoll>()->Limbs()) {
      if (limb) out.push_back(limb.Get());
    }
    return out;
  }

  // How far the lowest point of the limb's volumes is below the track's top (negative: above).
  static float SunkBelowTrack(const engine::Rigidbody& limb) {
    float low = 1e9f;
    for (const engine::Collider* c : limb.gameObject()->GetComponents<engine::Collider>()) {
      if (c->Enabled()) low = std::min(low, c->WorldBounds().min.y);
    }
    return kFloorTop - low;
  }

  // The angle between the chest's up and the world's up, in degrees.
  static float Tilt(const engine::Rigidbody& chest) {
    const Vec3 up = chest.Rotation() * Vec3(0, 1, 0);
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
  }

  engine::Engine e;
  std::shared_ptr<engine::ContentLibrary> library;
  engine::TemplatePtr enemyPrefab;
};

TEST_F(RagdollTest, TheChestIsALimbAndTakesThePushOfTheDeath) {
  struct Case {
    Weapons weapon;
    float factor;
  };
  for (const Case c : {Case{Weapons::SimpleStick, 1.0f}, Case{Weapons::Sword, 0.3f}, Case{Weapons::Sword_Simple, 0.3f},
                       Case{Weapons::Thor_Hammer, 1.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.weapon));
    LevelController& level = Level(c.weapon);
    EnemyBrain& enemy = Enemy();
    engine::Rigidbody* chest = enemy._chestRigidbody.Get();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->gameObject()->Name(), "Chest");
    EXPECT_NE(chest, enemy._mainRigidbody.Get());
    EXPECT_FALSE(chest->Enabled()) << "a living enemy's limbs push nothing";
    enemy.Death(Vec3(0, 0, 1));
    EXPECT_TRUE(chest->Enabled());
    const Vec3 expected = c.factor * enemy._hitForce * Vec3(0, 0.5f, -1);
    EXPECT_NEAR(chest->PendingForce().x, expected.x, 1e-2f);
    EXPECT_NEAR(chest->PendingForce().y, expected.y, 1e-2f);
    EXPECT_NEAR(chest->PendingForce().z, expected.z, 1e-2f);
    // No other limb is pushed.
    for (engine::Rigidbody* limb : Limbs(enemy)) {
      if (limb != chest) {
        EXPECT_EQ(glm::length(limb->PendingForce()), 0.0f) << limb->gameObject()->Name();
      }
    }
    e.Destroy(*enemy.gameObject());
    e.Destroy(*level.gameObject());
    Step();
  }
}

TEST_F(RagdollTest, APushedEnemyFallsOverRestsOnTheTrackAndSleeps) {
  Level(Weapons::SimpleStick);
  EnemyBrain& enemy = Enemy();
  engine::Rigidbody& chest = *enemy._chestRigidbody.Get();
  enemy.Death(Vec3(0, 0, 1));
  bool fell = false;
  float worstSink = -1.0f;
  int restStep = -1;
  int asleepStep = -1;
  for (int step = 1; step <= 400; ++step) {
    Step();
    if (step * kStep <= 1.5f && chest.Position().y < 0.6f && Tilt(chest) > 60.0f) fell = true;
    bool still = true;
    bool asleep = true;
    float sink = -1.0f;
    for (engine::Rigidbody* limb : Limbs(enemy)) {
      sink = std::max(sink, SunkBelowTrack(*limb));
      const Vec3 p = limb->Position();
      EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), kFloorHalf) << "the body left the track";
      still = still && glm::length(limb->Velocity()) < 0.05f;
      asleep = asleep && limb->IsSleeping();
    }
    // Where it lies, not while it lands.
    if (still || asleep) worstSink = std::max(worstSink, sink);
    if (still && restStep < 0) restStep = step;
    if (!still && !asleep) restStep = -1;
    if (asleep && asleepStep < 0) asleepStep = step;
  }
  EXPECT_TRUE(fell) << "chest at " << chest.Position().y << " tilted " << Tilt(chest);
  EXPECT_LE(worstSink, 0.05f);
  ASSERT_GE(asleepStep, 0) << "never slept";
  ASSERT_GE(restStep, 0);
  EXPECT_LE((asleepStep - restStep) * kStep, 4.0f);
}

// Every joint's two halves: where the anchor sits on the limb and where it sat on the body it hangs
// from when the limbs took over, in that body's own space.
struct Hinge {
  const engine::Rigidbody* limb;
  const engine::Rigidbody* parent;
  Vec3 anchor;    // in the limb's space
  Vec3 onParent;  // in the parent's space
};

std::vector<Hinge> Joints(const EnemyBrain& enemy) {
  std::vector<Hinge> out;
  for (const engine::SwingTwistJoint* j : enemy.gameObject()->GetComponentsInChildren<engine::SwingTwistJoint>(true)) {
    const auto* limb = j->GetComponent<engine::Rigidbody>();
    const engine::Rigidbody* parent = j->ConnectedBody();
    const Vec3 world = limb->Position() + limb->Rotation() * j->Anchor();
    out.push_back({limb, parent, j->Anchor(), glm::inverse(parent->Rotation()) * (world - parent->Position())});
  }
  return out;
}

float Drift(const Hinge& h) {
  const Vec3 a = h.limb->Position() + h.limb->Rotation() * h.anchor;
  const Vec3 b = h.parent->Position() + h.parent->Rotation() * h.onParent;
  return glm::length(a - b);
}

// The hardest blow the shipped enemy takes: its own hit force along the normal that gives the longest
// push (a hit from above sends it up at 1.5 times the force), and a usual one from the front.
TEST_F(RagdollTest, JointsHoldTheLimbsTogetherUnderAHardPush) {
  Level(Weapons::SimpleStick);
  for (const Vec3 normal : {Vec3(0.3f, 0, 1), Vec3(0, -1, 0)}) {
    SCOPED_TRACE(normal.y);
    EnemyBrain& enemy = Enemy(Vec3(normal.y < 0 ? 5.0f : -5.0f, 0.0f, 0.0f));
    enemy.Death(normal);
    const std::vector<Hinge> joints = Joints(enemy);
    ASSERT_EQ(joints.size(), 10u);
    float worst = 0.0f;
    for (int step = 0; step < 200; ++step) {
      Step();
      for (const Hinge& h : joints) worst = std::max(worst, Drift(h));
    }
    EXPECT_LE(worst, 0.05f);
  }
}

TEST_F(RagdollTest, ALivingEnemyIsOneBodyAndItsLimbsFollowTheRunCycle) {
  EnemyBrain& enemy = Enemy();
  auto& hero = e.CreateObject("Hero");
  hero.transform().Position(Vec3(0, 0, 10));
  enemy.InitPlayerTransform(&hero);
  engine::GameObject& leg = enemy.gameObject()->transform().Find("Hips/UpperLegL")->gameObject();
  const engine::Limb& limb = *leg.GetComponent<engine::Limb>();
  std::vector<float> swing;
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    const engine::Animator& animator = *enemy.enemyAnimator.Get();
    ASSERT_EQ(animator.State(), engine::AnimatorState::Run);
    // The leg shows the run clip at the controller's time.
    const engine::Quat shown = leg.transform().LocalRotation();
    const engine::Quat clip = limb.Sample(engine::AnimatorState::Run, animator.StateTime());
    EXPECT_GT(std::abs(glm::dot(shown, clip)), 0.9999f) << frame;
    swing.push_back(glm::degrees(glm::pitch(shown)));
    for (engine::Rigidbody* body : Limbs(enemy)) EXPECT_FALSE(body->InWorld()) << "a living enemy's limbs push nothing";
  }
  EXPECT_GT(*std::max_element(swing.begin(), swing.end()) - *std::min_element(swing.begin(), swing.end()), 30.0f);
  EXPECT_TRUE(enemy._mainRigidbody->InWorld());
}

TEST_F(RagdollTest, TheBlinkColoursEveryLimb) {
  EnemyBrain& enemy = Enemy();
  enemy.Death(Vec3(0, 0, 1));
  std::vector<engine::Renderer*> renderers = enemy.gameObject()->GetComponentsInChildren<engine::Renderer>(true);
  ASSERT_GE(renderers.size(), 11u);  // one per limb: the figure is drawn as its limbs
  for (engine::Renderer* r : renderers) {
    const engine::Color c = r->MaterialColor();
    EXPECT_EQ(c.r, enemy._flashColor.r) << r->gameObject()->Name();
  }
  Step(static_cast<int>(2.0f / kStep));
  for (engine::Renderer* r : renderers) {
    EXPECT_NEAR(r->MaterialColor().r, EnemyBrain::kGrey.r, 1e-3f) << r->gameObject()->Name();
  }
}

// A cut across the chest of a dead enemy splits the limbs it passes through, and only those: each
// crossed limb leaves two pieces that share its mass, the others fall whole on their side.
TEST_F(RagdollTest, ASwordCutMakesPiecesOfTheLimbsItCrosses) {
  Level(Weapons::Sword);
  EnemyBrain& enemy = Enemy();
  enemy.Death(Vec3(0, 0, 1));
  engine::GameObject& root = *enemy.gameObject();
  const float chestMass = enemy._chestRigidbody->Mass();
  const float chestY = enemy._chestRigidbody->Position().y;
  engine::SliceResult result;
  root.GetComponent<engine::SliceableCharacter>()->Slice(engine::Plane::Through(Vec3(0, 1, 0), Vec3(0, chestY, 0)), 7,
                                                         [&](const engine::SliceResult& r) { result = r; });
  // The game cuts in the background: the pieces come in a later frame.
  e.GetSystem<engine::Slicer>().WaitIdle();
  Step();
  ASSERT_TRUE(result.cut);
  ASSERT_NE(result.positive.Get(), nullptr);
  ASSERT_NE(result.negative.Get(), nullptr);
  std::vector<std::string> pieces;
  float pieceMass = 0.0f;
  for (engine::GameObject* side : {result.positive.Get(), result.negative.Get()}) {
    for (engine::ConvexHullCollider* hull : side->GetComponentsInChildren<engine::ConvexHullCollider>(true)) {
      pieces.push_back(hull->gameObject()->Name());
      if (hull->gameObject()->Name().rfind("Chest_", 0) == 0)
        pieceMass += hull->GetComponent<engine::Rigidbody>()->Mass();
    }
  }
  // The chest, and nothing of the legs or the carrier's capsule.
  EXPECT_NE(std::find(pieces.begin(), pieces.end(), "Chest_Positive"), pieces.end());
  EXPECT_NE(std::find(pieces.begin(), pieces.end(), "Chest_Negative"), pieces.end());
  for (const std::string& name : pieces) {
    EXPECT_EQ(name.find("Leg"), std::string::npos) << name;
    EXPECT_EQ(name.find("Enemy"), std::string::npos) << name;
  }
  EXPECT_NEAR(pieceMass, chestMass, chestMass * 0.02f);
  // Uncut limbs keep their bodies, on the side they lay on.
  engine::Transform* leg = result.negative->transform().Find("UpperLegL");
  ASSERT_NE(leg, nullptr);
  EXPECT_TRUE(leg->gameObject().GetComponent<engine::Rigidbody>()->Enabled());
  EXPECT_NE(result.positive->transform().Find("Head"), nullptr);
}

}  // namespace
}  // namespace combat_test
