/*
 * Checks a figure that cuts itself in two once it starts ticking, with the cut computed at once or
 * on the slicer's worker. The fixture creates the figure's parts, and Figure() places them around
 * the cut height and adds the cutting component last. A frame then sets off the cut, and the tests
 * look at which piece each part ended up under.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/SlicingObject.h"
#include "tests/game/slicing/SlicingFixture.h"

namespace slicing_test {
namespace {

// Looks at the direct parent only: the parts must hang straight from a piece, not deeper inside
// it.
bool Under(const GameObject& part, const char* rootName) {
  const engine::Transform* parent = part.transform().Parent();
  return parent && parent->gameObject().Name() == rootName;
}

// A figure standing at (0, 0, 3): head and torso above the cut half a unit up, legs below it; only the
// torso is a volume the cut may split.
class SelfCut : public SlicingTest {
 protected:
  SlicingObject& Figure(bool withRoot = true) {
    root.transform().Position(Vec3(0.0f, 0.0f, 3.0f));
    head.transform().LocalPosition(Vec3(0.0f, 1.2f, 0.0f));
    head.AddComponent<engine::SphereCollider>().Radius(0.2f);
    torso.transform().LocalPosition(Vec3(0.0f, 0.6f, 0.0f));
    // The torso spans y from 0.3 to 0.9, so the cut at 0.5 crosses it. The head starts at 1.0 and
    // the legs end at 0.3, so each lies wholly on one side.
    auto& torsoBox = torso.AddComponent<engine::BoxCollider>();
    torsoBox.Size(Vec3(0.4f, 0.6f, 0.3f));
    legs.transform().LocalPosition(Vec3(0.0f, 0.15f, 0.0f));
    legs.AddComponent<engine::BoxCollider>().Size(Vec3(0.3f, 0.3f, 0.2f));
    auto& slicing = root.AddComponent<SlicingObject>();
    slicing._colliderWhereSliced = {&torsoBox};
    if (withRoot) slicing._rootObject = &root;
    return slicing;
  }

  engine::LogCapture log;
  // The order of these members matters, as each child is created under root's transform.
  GameObject& root = e.CreateObject("Figure");
  GameObject& head = e.CreateObject("Head", &root.transform());
  GameObject& torso = e.CreateObject("Torso", &root.transform());
  GameObject& legs = e.CreateObject("Legs", &root.transform());
};

class SelfCutTiming : public SelfCut, public ::testing::WithParamInterface<bool> {};

TEST_P(SelfCutTiming, CutsItselfOnceHalfAUnitAboveItsPositionAndSaysSo) {
  const bool background = GetParam();
  e.GetSystem<engine::Slicer>().Background(background);
  // The cut destroys the root, so its fate is followed through a Ref; the plain reference must not
  // be used afterwards.
  engine::Ref<GameObject> figure = &root;
  SlicingObject& slicing = Figure();
  Frame();
  if (background) {
    ASSERT_TRUE(figure);
    EXPECT_EQ(slicing.LastSliceId(), SlicingObject::kSelfSliceId);
    EXPECT_TRUE(slicing.IsSlicing());
    // The message belongs to the finished cut, not to the request.
    EXPECT_FALSE(log.Contains(SlicingObject::kRagdollLog));
    e.GetSystem<engine::Slicer>().WaitIdle();
    Frame();
  }
  EXPECT_FALSE(figure);
  EXPECT_TRUE(log.Contains(SlicingObject::kRagdollLog, engine::LogLevel::Info));
  EXPECT_TRUE(Under(head, "Figure_Positive"));
  EXPECT_TRUE(Under(torso, "Figure_Positive"));
  EXPECT_TRUE(Under(legs, "Figure_Negative"));
  // The torso's volume was split by the cut; the others were not crossed.
  GameObject* upper = e.Find("Torso_Positive");
  GameObject* lower = e.Find("Torso_Negative");
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_GT(upper->transform().Position().y, 0.5f);
  EXPECT_LT(lower->transform().Position().y, 0.5f);
  // The torso object lives on in the upper piece, but its collider is gone, replaced by the two
  // halves.
  EXPECT_EQ(torso.GetComponent<engine::BoxCollider>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Timing, SelfCutTiming, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Background" : "AtOnce"; });

TEST_F(SelfCut, WithoutARootNothingIsCut) {
  engine::Ref<GameObject> figure = &root;
  Figure(false);
  // A second frame gives a late cut the chance to show itself.
  Frame(2);
  EXPECT_TRUE(figure);
  EXPECT_EQ(head.transform().Parent(), &root.transform());
  EXPECT_FALSE(log.Contains(SlicingObject::kRagdollLog));
}

}  // namespace
}  // namespace slicing_test
