/*
 * Checks how a sword turns its tracked movement into cuts: which contacts count, how soon they may
 * repeat, where the plane lies and what becomes of the pieces. Tests that strike first swing the
 * sword, because the cut's direction comes from positions tracked over frames, and then call
 * DoEffect or OnTriggerEnter directly instead of waiting for a physics contact. The swing also
 * moves the game clock by two frames of 0.25 s, and the cooldown is measured on that clock, so the
 * number of frames before a strike matters. Unless a test turns on background slicing, the pieces
 * can be looked up right after the strike.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/slicer/SliceableCharacter.h"
#include "engine/slicer/SliceableCharacterBase.h"
#include "tests/game/slicing/SlicingFixture.h"

namespace slicing_test {
namespace {

// A character that only remembers the planes it was asked to cut with (it cuts nothing).
class PlaneRecorder : public engine::SliceableCharacterBase {
 public:
  engine::SliceRequestData PrepareData(const engine::Plane& plane) override {
    // Appended rather than overwritten, so that the count shows whether one contact asked for
    // exactly one cut.
    planes.push_back(plane);
    return {plane, nullptr};
  }
  std::vector<engine::Plane> planes;
};

// --- Position tracking -------------------------------------------------------------------------------

struct TrackCase {
  std::string name;
  std::vector<Vec3> positions;  // one per frame
  // The expected unit vector, or zero for a sword that never moved.
  Vec3 direction;
};

class Tracking : public SlicingTest, public ::testing::WithParamInterface<TrackCase> {};

// Each position is held for one frame, so a movement is the difference between neighbouring
// entries. The result has unit length: the step from (3, 0, 1) to (3, 2, 1) gives (0, 1, 0), not
// (0, 2, 0).
TEST_P(Tracking, MoveDirectionFollowsTheLastRealMovement) {
  SliceSword& sword = Sword();
  for (const Vec3& p : GetParam().positions) {
    sword.transform().Position(p);
    Frame();
  }
  const Vec3 d = sword.MoveDirection();
  EXPECT_NEAR(d.x, GetParam().direction.x, 1e-5f);
  EXPECT_NEAR(d.y, GetParam().direction.y, 1e-5f);
  EXPECT_NEAR(d.z, GetParam().direction.z, 1e-5f);
}

// The two tolerance cases bracket the smallest step that counts. After a move along +x, a rise of
// 0.000001 leaves (1, 0, 0) in place, while a rise of 0.0001 replaces it with (0, 1, 0). Keeping
// the last direction is what lets a sword at rest still cut.
INSTANTIATE_TEST_SUITE_P(
    Moves, Tracking,
    ::testing::Values(TrackCase{"LatestOfTwoMoves", {{0, 0, 1}, {3, 0, 1}, {3, 2, 1}}, {0, 1, 0}},
                      TrackCase{"StandingStillKeepsTheMove", {{0, 0, 1}, {3, 0, 1}, {3, 0, 1}, {3, 0, 1}}, {1, 0, 0}},
                      TrackCase{"StepBelowTheToleranceIsStill", {{0, 0, 1}, {3, 0, 1}, {3, 0.000001f, 1}}, {1, 0, 0}},
                      TrackCase{"StepAboveTheToleranceCounts", {{0, 0, 1}, {3, 0, 1}, {3, 0.0001f, 1}}, {0, 1, 0}},
                      TrackCase{"NeverMovedHasNoDirection", {{0, 0, 0}, {0, 0, 0}}, {0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SlicingTest, ADisabledSwordDoesNotTrack) {
  SliceSword& sword = Sword();
  Swing(sword, Vec3(0, 0, 1), Vec3(2, 0, 1));
  sword.Enabled(false);
  // The engine still ticks during this swing of 5 units upwards; had the disabled sword tracked
  // it, x would have dropped to 0.
  Swing(sword, Vec3(2, 0, 1), Vec3(2, 5, 1));
  EXPECT_NEAR(sword.MoveDirection().x, 1.0f, 1e-5f);
}

// --- Cooldown --------------------------------------------------------------------------------------

struct CooldownCase {
  std::string name;
  int framesBetween;  // of a quarter second each
  bool secondCuts;
};

class Cooldown : public SlicingTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(Cooldown, OnlyAGapStrictlyLongerThanTheCooldownCutsAgain) {
  SliceSword& sword = Sword(0.5f);
  Swing(sword, Vec3(0, 0, -2), Vec3(1, 0, -2));  // game time 0.5: not yet past the cooldown since 0
  Frame();                                       // 0.75
  // Held as Refs because a cut destroys the crate, and Gone must still be able to ask about it
  // afterwards.
  engine::Ref<GameObject> first = Crate(Vec3(0, 0, 0), "First").gameObject();
  engine::Ref<GameObject> second = Crate(Vec3(5, 0, 0), "Second").gameObject();

  sword.DoEffect(*first->GetComponent<engine::BoxCollider>(), Vec3(0, 0.2f, 0));
  ASSERT_TRUE(Gone(first));
  Frame(GetParam().framesBetween);
  // The second crate must have outlived the first cut, or Gone would report true below without the
  // sword having cut it.
  ASSERT_TRUE(second);
  sword.DoEffect(*second->GetComponent<engine::BoxCollider>(), Vec3(5, 0.2f, 0));
  EXPECT_EQ(Gone(second), GetParam().secondCuts);
}

// The first cut falls at 0.75 s, so the second strikes come 0, 0.25, 0.5 and 0.75 s later. Against
// a cooldown of 0.5 only the last gap is strictly longer. Quarter seconds are exact in binary
// floating point, which makes the case of equality dependable.
INSTANTIATE_TEST_SUITE_P(Gaps, Cooldown,
                         ::testing::Values(CooldownCase{"SameFrame", 0, false}, CooldownCase{"Within", 1, false},
                                           CooldownCase{"ExactlyTheCooldown", 2, false}, CooldownCase{"Past", 3, true}),
                         [](const auto& info) { return info.param.name; });

// A new sword behaves as if it had last cut at time 0, so it has to wait out one cooldown before
// its first cut.
TEST_F(SlicingTest, TheCooldownCountsFromTheStartOfTheGame) {
  SliceSword& sword = Sword(0.5f);
  Swing(sword, Vec3(0, 0, -2), Vec3(1, 0, -2));  // game time 0.5, exactly the cooldown
  engine::Ref<GameObject> crate = Crate(Vec3(0)).gameObject();
  sword.DoEffect(*crate->GetComponent<engine::BoxCollider>(), Vec3(0));
  EXPECT_FALSE(Gone(crate));
  EXPECT_FALSE(sword.IsReady());
  // At 0.75 s the sword is ready, which also shows that the refused strike at 0.5 s did not
  // restart the cooldown.
  Frame();
  EXPECT_TRUE(sword.IsReady());
}

// --- Contacts that do nothing --------------------------------------------------------------------------

struct IdleCase {
  std::string name;
  bool playerSword;
  bool sliceable;
};

class IdleContact : public SlicingTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleContact, CutsNothingAndLeavesTheCooldownFree) {
  SliceSword& sword = Sword(0.5f);
  sword.isPlayerSword = GetParam().playerSword;
  Swing(sword, Vec3(0, 0, -2), Vec3(1, 0, -2));
  // Brings the game time to 1.0, past the cooldown of 0.5, so that only the missing condition can
  // stop the first strike.
  Frame(2);
  auto& target = e.CreateObject("Target");
  auto& box = target.AddComponent<engine::BoxCollider>();
  if (GetParam().sliceable) target.AddComponent<engine::SliceableObject>();
  engine::Ref<GameObject> struck = &target;

  sword.DoEffect(box, Vec3(0));
  EXPECT_FALSE(Gone(struck));
  // A contact that is ignored gives no tap, unlike a requested cut that fails for want of a usable
  // plane.
  EXPECT_TRUE(haptics->Played().empty());

  // The same instant, a player sword striking something that can be cut still cuts.
  sword.isPlayerSword = true;
  engine::Ref<GameObject> crate = Crate(Vec3(5, 0, 0)).gameObject();
  sword.DoEffect(*crate->GetComponent<engine::BoxCollider>(), Vec3(5, 0, 0));
  EXPECT_TRUE(Gone(crate));
}

// Each case takes away one of the two conditions for a cut and keeps the other, so neither can
// hide behind its partner.
INSTANTIATE_TEST_SUITE_P(Cases, IdleContact,
                         ::testing::Values(IdleCase{"NotThePlayersSword", false, true},
                                           IdleCase{"NothingToCut", true, false}),
                         [](const auto& info) { return info.param.name; });

// --- The cut ---------------------------------------------------------------------------------------

TEST_F(SlicingTest, TheCutPlaneRunsThroughThePointAcrossMovementAndBlade) {
  SliceSword& sword = Sword(0.1f, engine::kForward);
  Swing(sword, Vec3(0, 0, -2), Vec3(1, 0, -2));  // moving +x, blade +z: the normal is -y
  auto& target = e.CreateObject("Dummy");
  auto& box = target.AddComponent<engine::BoxCollider>();
  auto& recorder = target.AddComponent<PlaneRecorder>();

  sword.DoEffect(box, Vec3(0.3f, 0.2f, 0.0f));
  ASSERT_EQ(recorder.planes.size(), 1u);
  const engine::Plane& plane = recorder.planes[0];
  EXPECT_NEAR(plane.Normal().y, -1.0f, 1e-5f);
  // The normal is movement cross blade: (1, 0, 0) x (0, 0, 1) = (0, -1, 0). Distance is the
  // contact point measured along that normal, 0.2 * -1 = -0.2, so it changes sign if the two
  // factors are swapped.
  EXPECT_NEAR(plane.Distance(), -0.2f, 1e-5f);
}

TEST_F(SlicingTest, ATriggerContactCutsThroughTheNearestPointsOfBothBounds) {
  SliceSword& sword = Sword(0.1f, engine::kForward);
  auto& blade = sword.gameObject()->AddComponent<engine::BoxCollider>();
  blade.IsTrigger(true);
  blade.Size(Vec3(0.2f, 2.0f, 0.2f));
  blade.Center(Vec3(0.0f, 1.0f, 0.0f));
  sword.collider = &blade;
  // The sword has to end at the origin, since the blade's bounds in the expected points are worked
  // out from there: x from -0.1 to 0.1 and y from 0 to 2.
  Swing(sword, Vec3(-1, -1, 0), Vec3(0, 0, 0));  // moving along (1, 1, 0), blade +z
  auto& entering = e.CreateObject("Dummy");
  entering.transform().Position(Vec3(1.0f, 3.0f, 0.0f));
  auto& box = entering.AddComponent<engine::BoxCollider>();
  auto& recorder = entering.AddComponent<PlaneRecorder>();

  sword.OnTriggerEnter(box);
  ASSERT_EQ(recorder.planes.size(), 1u);
  const engine::Plane& plane = recorder.planes[0];
  // The blade's bounds nearest the dummy's position: (0.1, 2, 0); the dummy's bounds nearest that:
  // (0.5, 2.5, 0).
  EXPECT_NEAR(plane.SignedDistance(Vec3(0.5f, 2.5f, 0.0f)), 0.0f, 1e-5f);
  // (1, 1, 0) / sqrt(2) crossed with (0, 0, 1) gives (1, -1, 0) / sqrt(2). With this normal the
  // blade's own nearest point lies about 0.07 off the plane, so the distance check above tells the
  // two points apart.
  EXPECT_NEAR(plane.Normal().x, 1.0f / std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(plane.Normal().y, -1.0f / std::sqrt(2.0f), 1e-5f);
}

// An object carrying both sliceable components gets a request on each, and the ids have to differ
// so that the two cuts can be told apart.
TEST_F(SlicingTest, OneContactWithBothKindsRequestsTwoCutsWithDifferentIds) {
  SliceSword& sword = Sword(0.1f);
  Swing(sword, Vec3(0, 0, -2), Vec3(1, 0, -2));
  engine::BoxCollider& box = Crate(Vec3(0));
  auto& character = box.gameObject()->AddComponent<engine::SliceableCharacter>();
  auto& object = *box.gameObject()->GetComponent<engine::SliceableObject>();
  // Ids the sword never draws, so that each component shows whether a request reached it.
  object.Slice(engine::Plane(), -1);
  character.Slice(engine::Plane(), -2);

  sword.DoEffect(box, Vec3(0, 0.1f, 0));
  const int ids[] = {object.LastSliceId(), character.LastSliceId()};
  for (int id : ids) {
    // A component that the sword passed over would still hold its negative id and fail here.
    EXPECT_GE(id, 0);
    EXPECT_LT(id, SliceSword::kSliceIdLimit);
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_FALSE(sword.IsReady());
}

struct ZeroNormalCase {
  std::string name;
  Vec3 from, to;
  bool blade;
};

class ZeroNormal : public SlicingTest, public ::testing::WithParamInterface<ZeroNormalCase> {};

// When movement cross blade is zero there is no plane to cut along, yet the strike is treated as a
// used one: it taps and starts the cooldown, and the crate stays whole.
TEST_P(ZeroNormal, CutsNothingButTakesTheCooldownAndTaps) {
  SliceSword& sword = Sword(0.5f, engine::kForward);
  if (!GetParam().blade) sword.swordDirectionT = nullptr;
  Swing(sword, GetParam().from, GetParam().to);
  // Game time 1.0 is past the cooldown, so the false IsReady below must come from this strike and
  // not from the start of the game.
  Frame(2);
  engine::Ref<GameObject> crate = Crate(Vec3(0)).gameObject();
  sword.DoEffect(*crate->GetComponent<engine::BoxCollider>(), Vec3(0));
  EXPECT_FALSE(Gone(crate));
  EXPECT_FALSE(sword.IsReady());
  EXPECT_TRUE(TappedLight());
  Frame();  // the next frame, nothing of the request is left to go wrong
  EXPECT_TRUE(crate);
}

// The first two cases move parallel to the blade, with and against it; the others lack one factor
// of the cross product, the movement or the blade's direction.
INSTANTIATE_TEST_SUITE_P(Cases, ZeroNormal,
                         ::testing::Values(ZeroNormalCase{"AlongTheBlade", {0, 0, -3}, {0, 0, -2}, true},
                                           ZeroNormalCase{"AgainstTheBlade", {0, 0, -2}, {0, 0, -3}, true},
                                           ZeroNormalCase{"NeverMoved", {0, 0, 0}, {0, 0, 0}, true},
                                           ZeroNormalCase{"NoBladeDirection", {0, 0, -2}, {1, 0, -2}, false}),
                         [](const auto& info) { return info.param.name; });

// --- The pieces ------------------------------------------------------------------------------------

struct TagCase {
  std::string tag;
  std::string after;
};

class PieceTag : public SlicingTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(PieceTag, PiecesBecomeDebrisAndOnlyUnhookableIsRetagged) {
  SliceSword& sword = Sword(0.1f);
  Swing(sword, Vec3(0, 0, -2), Vec3(1, 0, -2));
  engine::BoxCollider& box = Crate(Vec3(0));
  box.gameObject()->Tag(GetParam().tag);
  // Starting on the enemy layer shows that the pieces are really moved to the debris layer,
  // whatever the struck object was on.
  box.gameObject()->Layer(kEnemyLayer);
  sword.DoEffect(box, Vec3(0, 0.1f, 0));
  EXPECT_TRUE(TappedLight());
  for (const char* name : {"Crate_Positive", "Crate_Negative"}) {
    GameObject* piece = e.Find(name);
    ASSERT_NE(piece, nullptr) << name;
    EXPECT_EQ(piece->Tag(), GetParam().after) << name;
    EXPECT_EQ(piece->Layer(), kDestroyedPartLayer) << name;
  }
}

// "Finish" stands for tags that must pass to the pieces unchanged; only "Unhookable" is replaced.
INSTANTIATE_TEST_SUITE_P(Tags, PieceTag,
                         ::testing::Values(TagCase{"Unhookable", "Untagged"}, TagCase{"Untagged", "Untagged"},
                                           TagCase{"Finish", "Finish"}),
                         [](const auto& info) { return info.param.tag; });

TEST_F(SlicingTest, PiecesLiveFiveSeconds) {
  SliceSword& sword = Sword(0.1f);
  Swing(sword, Vec3(0, 0, -2), Vec3(1, 0, -2));
  sword.DoEffect(Crate(Vec3(0)), Vec3(0, 0.1f, 0));
  engine::Ref<GameObject> positive = e.Find("Crate_Positive");
  engine::Ref<GameObject> negative = e.Find("Crate_Negative");
  // The checks fall on both sides of the lifetime: 19 frames of 0.25 s make 4.75 s, and two more
  // make 5.25 s.
  Frame(19);  // 4.75 s
  EXPECT_TRUE(positive);
  EXPECT_TRUE(negative);
  Frame(2);
  EXPECT_FALSE(positive);
  EXPECT_FALSE(negative);
}

// The handling of the pieces must not depend on the sword, which may be destroyed between asking
// for a cut and its result.
TEST_F(SlicingTest, ACutFinishingInTheBackgroundAfterTheSwordIsGoneStillMakesDebris) {
  e.GetSystem<engine::Slicer>().Background(true);
  SliceSword& sword = Sword(0.1f);
  Swing(sword, Vec3(0, 0, -2), Vec3(1, 0, -2));
  engine::Ref<GameObject> crate = Crate(Vec3(0)).gameObject();
  sword.DoEffect(*crate->GetComponent<engine::BoxCollider>(), Vec3(0, 0.1f, 0));
  // In the background mode DoEffect returns with the crate still whole; it goes when the result is
  // applied.
  EXPECT_FALSE(Gone(crate));
  e.Destroy(*sword.gameObject());
  Frame();
  // The order matters: the sword's destruction gets its frame first, then the worker is waited
  // for, and one more frame runs before the pieces are looked up.
  e.GetSystem<engine::Slicer>().WaitIdle();
  Frame();
  EXPECT_FALSE(crate);
  GameObject* piece = e.Find("Crate_Positive");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->Layer(), kDestroyedPartLayer);
}

// Calls the result handler with an empty result, so it must cope without pieces and still give the
// tap.
TEST_F(SlicingTest, AResultWithoutPiecesStillTaps) {
  SliceSword& sword = Sword();
  sword.OnSlice(engine::SliceResult{});
  EXPECT_TRUE(TappedLight());
}

}  // namespace
}  // namespace slicing_test
