/*
 * Cuts a whole figure made of several parts and follows what becomes of them. Volumes crossed by
 * the plane are split into new pieces, the other parts move under the positive or negative root,
 * and the old root is destroyed. The fixture builds the figure and keeps one trace of piece events
 * and callbacks, so that their order can be compared. Cuts finish within the Slice call unless the
 * Slicer works in the background, when the scene changes on a later Tick. Further tests derive
 * their own character and supply its cut themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/slicer/FastCharacterComponentManager.h"
#include "engine/slicer/SliceableCharacter.h"
#include "engine/slicer/SliceableCharacterBase.h"
#include "engine/slicer/SliceableObject.h"
#include "engine/slicer/Slicer.h"

using engine::Engine;
using engine::GameObject;
using engine::Plane;
using engine::Ref;
using engine::SliceResult;
using engine::Transform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A null root, such as a result without that piece, gives false instead of a crash.
bool Under(const GameObject& part, const GameObject* root) {
  return root && part.transform().IsChildOf(root->transform());
}

// False for a part without a body too, so the right leg fails this until a cut gives it one.
bool IsLooseBody(const GameObject& part) {
  const auto* body = part.GetComponent<engine::Rigidbody>();
  return body && !body->IsKinematic();
}

// A standing figure: head (sphere), torso (box, with a mesh node under it), two legs (boxes); every part
// but the right leg has a kinematic body, as an animated character's parts do; the torso hangs on a
// hinge from the left leg.
class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest() {
    e.GetLogger().SetConsole(false);
    root.Layer(9);
    // The figure stands away from the origin in z, so planes and volumes have to be handled in
    // world space.
    root.transform().Position({0.0f, 0.0f, 5.0f});
    head.transform().LocalPosition({0.0f, 1.7f, 0.0f});
    head.AddComponent<engine::SphereCollider>().Radius(0.2f);
    torso.transform().LocalPosition({0.0f, 1.0f, 0.0f});
    torso.AddComponent<engine::BoxCollider>().Size({0.5f, 0.8f, 0.3f});
    legLeft.transform().LocalPosition({-0.15f, 0.4f, 0.0f});
    legLeft.AddComponent<engine::BoxCollider>().Size({0.15f, 0.8f, 0.15f});
    legRight.transform().LocalPosition({0.15f, 0.4f, 0.0f});
    legRight.AddComponent<engine::BoxCollider>().Size({0.15f, 0.8f, 0.15f});
    // The right leg is left out, so that the ragdoll test can show a body being added where there
    // was none.
    for (GameObject* part : {&head, &torso, &legLeft}) part->AddComponent<engine::Rigidbody>().IsKinematic(true);
    auto& hinge = torso.AddComponent<engine::HingeJoint>();
    // Has to follow the loop above: the leg's body doesn't exist before it.
    hinge.ConnectedBody(legLeft.GetComponent<engine::Rigidbody>());
    // Shares its trace with the callback from Record(), which makes the order between the two
    // visible.
    e.GetSystem<engine::Slicer>().OnPieceMade.Add([this](GameObject& piece, GameObject& original) {
      trace.push_back(original.Name() + " piece " + piece.Name());
    });
  }

  engine::SliceCallback Record() {
    return [this](const SliceResult& r) {
      trace.push_back(r.cut ? "cut" : "not cut");
      // Keeps a copy, since the tests look at the result after the callback has returned.
      results.push_back(r);
    };
  }

  // Members are set up in this order: the engine must come before the objects it creates, and each
  // parent before its children. The references are of use only while their objects live, and a cut
  // destroys the root.
  Engine e;
  GameObject& root = e.CreateObject("Enemy");
  GameObject& head = e.CreateObject("Head", &root.transform());
  GameObject& torso = e.CreateObject("Torso", &root.transform());
  GameObject& torsoMesh = e.CreateObject("TorsoMesh", &torso.transform());
  GameObject& legLeft = e.CreateObject("LegL", &root.transform());
  GameObject& legRight = e.CreateObject("LegR", &root.transform());
  std::vector<std::string> trace;
  std::vector<SliceResult> results;
};

TEST_F(CharacterTest, CutThroughTheTorsoMakesTwoRagdollPieces) {
  auto& character = root.AddComponent<engine::SliceableCharacter>();
  // Ref turns false once its object is destroyed, unlike the plain reference `root`, which must
  // not be used after the Tick below.
  Ref<GameObject> originalRoot(root);
  Ref<engine::HingeJoint> hinge(torso.GetComponent<engine::HingeJoint>());
  // The torso's box reaches from 0.6 to 1.4, so this plane at 1.1 leaves 0.3 of its height above
  // and 0.5 below.
  ASSERT_TRUE(character.Slice(Plane::Through({0, 1, 0}, {0.0f, 1.1f, 5.0f}), 11, Record()));

  ASSERT_EQ(results.size(), 1u);
  const SliceResult& r = results[0];
  ASSERT_TRUE(r.cut);
  ASSERT_TRUE(r.positive);
  ASSERT_TRUE(r.negative);
  EXPECT_EQ(r.positive->Name(), "Enemy_Positive");
  EXPECT_EQ(r.positive->Layer(), 9);
  // Only the two new roots are announced; the pieces of the torso are not. Both come before the
  // callback, so its receiver can rely on them having been reported.
  EXPECT_EQ(trace, (std::vector<std::string>{"Enemy piece Enemy_Positive", "Enemy piece Enemy_Negative", "cut"}));

  EXPECT_TRUE(Under(head, r.positive.Get()));
  EXPECT_TRUE(Under(torso, r.negative.Get()));  // its centre is below the cut
  EXPECT_TRUE(Under(torsoMesh, &torso));        // plain nodes follow their part
  EXPECT_TRUE(Under(legLeft, r.negative.Get()));
  EXPECT_TRUE(Under(legRight, r.negative.Get()));
  EXPECT_NEAR(head.transform().Position().y, 1.7f, 1e-5f);  // nothing moved

  // The torso's volume went to two new pieces, one on each side; its body and joint went with it.
  Transform* upper = r.positive->transform().Find("Torso_Positive");
  Transform* lower = r.negative->transform().Find("Torso_Negative");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  const float upperVolume = upper->gameObject().GetComponent<engine::SliceableObject>()->Mesh().Volume();
  // Width 0.5 times the 0.3 above the cut times depth 0.3, which is 0.045.
  EXPECT_NEAR(upperVolume, 0.5f * 0.3f * 0.3f, 1e-4f);
  // The torso object itself lives on to carry its mesh node, but without a collider or body, which
  // would double the new pieces.
  EXPECT_EQ(torso.GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(torso.GetComponent<engine::Rigidbody>(), nullptr);

  // Includes the right leg, which had no body, and the parts that were kinematic until the cut.
  for (GameObject* part : {&head, &legLeft, &legRight, &upper->gameObject(), &lower->gameObject()}) {
    EXPECT_TRUE(IsLooseBody(*part)) << part->Name();
  }
  // Destruction takes effect during the tick, so the old root and the hinge are checked only after
  // it. The new roots must survive it.
  e.Tick(kFrame);
  EXPECT_FALSE(originalRoot);
  EXPECT_FALSE(hinge);
  EXPECT_TRUE(r.positive);
}

TEST_F(CharacterTest, JointBetweenPartsOnOneSideHolds) {
  auto& character = root.AddComponent<engine::SliceableCharacter>();
  Ref<engine::HingeJoint> hinge(torso.GetComponent<engine::HingeJoint>());
  // The torso ends at 1.4 and the head starts at 1.5, so the plane crosses no volume. It still
  // counts as a cut because there are parts on both sides. The hinge joins the torso and left leg,
  // which both go to the negative side.
  character.Slice(Plane({0, 1, 0}, 1.45f), 0, Record());  // between head and torso
  ASSERT_TRUE(results.at(0).cut);
  EXPECT_TRUE(Under(head, results[0].positive.Get()));
  EXPECT_TRUE(Under(torso, results[0].negative.Get()));
  e.Tick(kFrame);
  EXPECT_TRUE(hinge);
}

TEST_F(CharacterTest, PlaneMissingTheCharacterLeavesItWhole) {
  auto& character = root.AddComponent<engine::SliceableCharacter>();
  // Well above the head's top at 1.9, so every part is on one side.
  character.Slice(Plane({0, 1, 0}, 4.0f), 0, Record());
  EXPECT_EQ(trace, (std::vector<std::string>{"not cut"}));
  e.Tick(kFrame);
  EXPECT_FALSE(root.IsDestroyed());
  EXPECT_TRUE(Under(head, &root));
  EXPECT_TRUE(head.GetComponent<engine::Rigidbody>()->IsKinematic());
}

TEST_F(CharacterTest, OnlyTheGivenVolumesAreCut) {
  auto& character = root.AddComponent<engine::SliceableCharacter>();
  // The plane at 1.1 runs through the torso, but only the left leg, from 0 to 0.8, is listed as a
  // volume. The torso therefore stays whole, and parts that aren't listed are still sorted to a
  // side.
  character.Volumes({legLeft.GetComponent<engine::BoxCollider>()});
  character.Slice(Plane({0, 1, 0}, 1.1f), 0, Record());
  ASSERT_TRUE(results.at(0).cut);
  EXPECT_NE(torso.GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(results[0].positive->transform().Find("Torso_Positive"), nullptr);
  EXPECT_TRUE(Under(head, results[0].positive.Get()));
}

// A character cut through another object's parts, as a game's own character kind does it.
class SelfCuttingFigure : public engine::SliceableCharacterBase {
 public:
  // Has to be set before Slice(), as do the two fields below it: PrepareData uses the root and
  // trace without checking them.
  GameObject* rootObject = nullptr;
  std::vector<engine::Collider*> where;
  std::vector<std::string>* trace = nullptr;

  // Ownership of the manager passes to the returned request, along with the plane.
  engine::SliceRequestData PrepareData(const Plane& plane) override {
    trace->push_back("prepare");
    return {plane, std::make_unique<engine::FastCharacterComponentManager>(*rootObject, plane, where)};
  }
  void OnSliceFinished(const SliceResult& result) override {
    trace->push_back(result.cut ? "finished" : "finished without cut");
  }
};

TEST_F(CharacterTest, DerivedCharacterPreparesTheCutAndHearsItFinishBeforeTheCallback) {
  // The component sits on an object outside the figure, which separates the object that asks for
  // the cut from the one being cut.
  auto& holder = e.CreateObject("Holder");
  auto& figure = holder.AddComponent<SelfCuttingFigure>();
  figure.rootObject = &root;
  figure.where = {torso.GetComponent<engine::BoxCollider>()};
  figure.trace = &trace;
  figure.Slice(Plane({0, 1, 0}, 1.1f), 1, Record());
  // OnSliceFinished runs after both pieces exist and before the caller's callback, so a derived
  // class can finish its own work first.
  EXPECT_EQ(trace, (std::vector<std::string>{"prepare", "Enemy piece Enemy_Positive", "Enemy piece Enemy_Negative",
                                             "finished", "cut"}));
  EXPECT_FALSE(holder.IsDestroyed());  // only the character's root goes
  // Already marked as destroyed without a Tick.
  EXPECT_TRUE(root.IsDestroyed());
}

TEST_F(CharacterTest, DerivedCharacterWithoutAManagerCutsNothing) {
  struct Empty : engine::SliceableCharacterBase {
    // A null manager means there is nothing to cut. The callback still runs, once, so a caller
    // waiting for an answer always gets one.
    engine::SliceRequestData PrepareData(const Plane& plane) override { return {plane, nullptr}; }
  };
  auto& empty = root.AddComponent<Empty>();
  empty.Slice(Plane({0, 1, 0}, 1.1f), 0, Record());
  EXPECT_EQ(trace, (std::vector<std::string>{"not cut"}));
}

TEST_F(CharacterTest, BackgroundCharacterCutCompletesOnALaterFrame) {
  e.GetSystem<engine::Slicer>().Background(true);
  auto& character = root.AddComponent<engine::SliceableCharacter>();
  character.Slice(Plane({0, 1, 0}, 1.1f), 0, Record());
  // Waits for the background work alone. The result is ready afterwards but not applied: the
  // callback and all changes to the scene wait for the next Tick.
  e.GetSystem<engine::Slicer>().WaitIdle();
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(Under(head, &root));  // nothing of the scene changed yet
  e.Tick(kFrame);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].cut);
  EXPECT_TRUE(Under(head, results[0].positive.Get()));
}

}  // namespace
