#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/slicer/SliceableCharacter.h"
#include "game/combat/EnemyBrain.h"
#include "tests/game/slicing/SlicingFixture.h"

namespace slicing_test {
namespace {

constexpr float kStep = 0.02f;

// A sword swung through an enemy built like the shipped one (a capsule body on the root, a chest hinged
// to it, legs on the root's body), through real physics contacts.
class SwordCutsEnemy : public SlicingTest {
 protected:
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) e.Tick(kStep);
  }

  GameObject& Enemy() {
    auto& root = e.CreateObject("Enemy");
    root.Layer(kEnemyLayer);
    root.Tag("Unhookable");
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.UseGravity(false);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.Center(Vec3(0.0f, 1.0f, 0.0f));
    capsule.Radius(0.4f);
    root.AddComponent<engine::SliceableCharacter>();
    root.AddComponent<EnemyBrain>()._collider = &capsule;

    auto& chest = e.CreateObject("Chest", &root.transform());
    chest.Layer(kEnemyLayer);
    chest.Tag("Unhookable");
    chest.transform().LocalPosition(Vec3(0.0f, 1.5f, 0.0f));
    chest.AddComponent<engine::Rigidbody>().UseGravity(false);
    chest.AddComponent<engine::SphereCollider>().Radius(0.25f);
    chest.AddComponent<engine::HingeJoint>().ConnectedBody(&body);

    auto& legs = e.CreateObject("Legs", &root.transform());
    legs.Layer(kEnemyLayer);
    legs.transform().LocalPosition(Vec3(0.0f, 0.4f, 0.0f));
    legs.AddComponent<engine::BoxCollider>().Size(Vec3(0.3f, 0.8f, 0.3f));
    return root;
  }

  // A blade lying along x at height 1, flying along +z at the enemy: the cut is level.
  SliceSword& Throw() {
    SliceSword& sword = Sword(0.5f, engine::kRight);
    sword.transform().Position(Vec3(0.0f, 1.0f, -2.0f));
    auto& body = sword.gameObject()->AddComponent<engine::Rigidbody>();
    body.UseGravity(false);
    sword.collider = &sword.gameObject()->AddComponent<engine::BoxCollider>();
    static_cast<engine::BoxCollider*>(sword.collider.Get())->Size(Vec3(0.6f, 0.1f, 0.1f));
    body.Velocity(Vec3(0.0f, 0.0f, 10.0f));
    return sword;
  }
};

TEST_F(SwordCutsEnemy, TheStrikeCutsItIntoTwoRagdollPiecesOfDebris) {
  engine::Ref<GameObject> enemy = &Enemy();
  Step(30);  // past the sword's cooldown, which counts from the start of the game
  Throw();
  for (int i = 0; i < 60 && enemy; ++i) Step();
  ASSERT_FALSE(enemy) << "the sword never cut the enemy";
  EXPECT_TRUE(TappedLight());

  engine::Ref<GameObject> upper = e.Find("Enemy_Positive");
  engine::Ref<GameObject> lower = e.Find("Enemy_Negative");
  ASSERT_TRUE(upper);
  ASSERT_TRUE(lower);
  GameObject* chest = e.Find("Chest");
  GameObject* legs = e.Find("Legs");
  ASSERT_NE(chest, nullptr);
  ASSERT_NE(legs, nullptr);
  EXPECT_TRUE(chest->transform().IsChildOf(upper->transform()));
  EXPECT_TRUE(legs->transform().IsChildOf(lower->transform()));
  // The capsule was split between the two sides.
  ASSERT_NE(upper->transform().Find("Enemy_Positive"), nullptr);
  ASSERT_NE(lower->transform().Find("Enemy_Negative"), nullptr);

  // The whole of each piece is debris, and nothing stays "Unhookable".
  for (GameObject* go : {upper.Get(), lower.Get(), chest, legs}) {
    EXPECT_EQ(go->Layer(), kDestroyedPartLayer) << go->Name();
    EXPECT_EQ(go->Tag(), "Untagged") << go->Name();
  }
  EXPECT_FALSE(legs->GetComponent<engine::Rigidbody>()->IsKinematic());

  // The sword goes on through the pieces within its cooldown: nothing is cut again.
  Step(10);
  EXPECT_EQ(e.Find("Enemy_Positive_Positive"), nullptr);
  EXPECT_EQ(e.Find("Enemy_Negative_Positive"), nullptr);
  Step(static_cast<int>(SliceSword::kPieceLifetime / kStep));
  EXPECT_FALSE(upper);
  EXPECT_FALSE(lower);
}

}  // namespace
}  // namespace slicing_test
