/*
 * Checks how a plane turns one object into two pieces, first with the cut done inside the Slice
 * call and then with it handed to a worker. Two recorders, a listener for new pieces and the
 * callback made by Record, write to one trace, so the tests can compare order as well as outcome.
 * In immediate mode the results are there when Slice returns; in background mode a test must run
 * Tick before reading them. The value Slice returns tells whether the request was taken, not
 * whether anything was cut.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "MeshChecks.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicer/SliceableObject.h"
#include "engine/slicer/Slicer.h"

using engine::ConvexMesh;
using engine::Engine;
using engine::GameObject;
using engine::Plane;
using engine::SliceableObject;
using engine::SliceResult;
using engine::Vec3;
using slicer_test::IsClosedConvexSolid;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A crate of 1 x 1 x 1 at (0, 1, 0), moving along +x, with a record of what its cuts reported.
class SliceableObjectTest : public ::testing::Test {
 protected:
  // Layer, tag and velocity get distinctive values so that a test can recognise them on the
  // pieces. Gravity is off, which keeps the velocity purely along x. The half extents of 0.5
  // around y = 1 put the crate between y = 0.5 and y = 1.5, the range that decides which planes
  // hit it.
  SliceableObjectTest() {
    e.GetLogger().SetConsole(false);
    crate.Layer(3);
    crate.Tag("Unhookable");
    crate.transform().Position({0.0f, 1.0f, 0.0f});
    body.Mass(2.0f);
    body.UseGravity(false);
    body.Velocity({1.0f, 0.0f, 0.0f});
    sliceable.Mesh(ConvexMesh::Box({0.5f, 0.5f, 0.5f}));
    e.GetSystem<engine::Slicer>().OnPieceMade.Add([this](GameObject& piece, GameObject& original) {
      trace.push_back(original.Name() + " piece " + piece.Name());
    });
  }

  // The result arrives by reference, so it is copied into results for use after the callback has
  // returned. Thread and frame are overwritten by each call and describe the latest answer.
  engine::SliceCallback Record() {
    return [this](const SliceResult& r) {
      trace.push_back(r.cut ? "cut" : "not cut");
      results.push_back(r);
      callbackThread = std::this_thread::get_id();
      callbackFrame = e.Time().frameCount;
    };
  }

  // Moves the piece's local mesh into the world before measuring, so that the object's scale
  // counts. A piece without the component gives 0, which fails the volume checks instead of
  // dereferencing null.
  static float WorldVolume(GameObject& piece) {
    const auto* s = piece.GetComponent<SliceableObject>();
    return s ? s->Mesh().Transformed(piece.transform().LocalToWorld()).Volume() : 0.0f;
  }

  // The engine has to stay the first member: members are initialised in the order of declaration,
  // and the three references below are made from it before the constructor body runs.
  Engine e;
  GameObject& crate = e.CreateObject("Crate");
  engine::Rigidbody& body = crate.AddComponent<engine::Rigidbody>();
  SliceableObject& sliceable = crate.AddComponent<SliceableObject>();
  // Shared by the piece listener and the callback, which is what makes their relative order
  // visible.
  std::vector<std::string> trace;
  std::vector<SliceResult> results;
  std::thread::id callbackThread;
  std::uint64_t callbackFrame = 0;
};

TEST_F(SliceableObjectTest, CutReplacesTheObjectWithTwoMovingPiecesBeforeReturning) {
  // The Ref can still be tested once the crate is gone; the plain reference in the fixture cannot.
  engine::Ref<GameObject> original(crate);
  // Through takes the normal, then a point on the plane. At y = 1.2 the crate, reaching from 0.5
  // to 1.5 with a cross section of 1, splits into 0.3 above and 0.7 below.
  EXPECT_TRUE(sliceable.Slice(Plane::Through({0, 1, 0}, {0.0f, 1.2f, 0.0f}), 5, Record()));

  ASSERT_EQ(results.size(), 1u);
  const SliceResult& r = results[0];
  ASSERT_TRUE(r.cut);
  ASSERT_TRUE(r.positive);
  ASSERT_TRUE(r.negative);
  EXPECT_GT(r.positive->transform().Position().y, 1.2f);
  EXPECT_LT(r.negative->transform().Position().y, 1.2f);
  EXPECT_NEAR(WorldVolume(*r.positive), 0.3f, 1e-4f);
  EXPECT_NEAR(WorldVolume(*r.negative), 0.7f, 1e-4f);
  for (GameObject* piece : {r.positive.Get(), r.negative.Get()}) {
    EXPECT_EQ(piece->Layer(), 3);
    EXPECT_EQ(piece->Tag(), "Unhookable");
    EXPECT_TRUE(IsClosedConvexSolid(piece->GetComponent<SliceableObject>()->Mesh()));
    const auto* hull = piece->GetComponent<engine::ConvexHullCollider>();
    ASSERT_NE(hull, nullptr);
    // The collider must hold the mesh's vertices in the same order, since the two lists are
    // compared element by element.
    EXPECT_EQ(hull->Points(), piece->GetComponent<SliceableObject>()->Mesh().Vertices());
    const auto* pieceBody = piece->GetComponent<engine::Rigidbody>();
    ASSERT_NE(pieceBody, nullptr);
    EXPECT_FALSE(pieceBody->IsKinematic());
    EXPECT_NEAR(pieceBody->Velocity().x, 1.0f, 1e-5f);
  }
  // Mass is shared out by volume: 0.3 of the crate's 2.0 is 0.6.
  EXPECT_NEAR(r.positive->GetComponent<engine::Rigidbody>()->Mass(), 0.6f, 1e-4f);

  // The original goes away with the next frame, while the pieces outlive it.
  e.Tick(kFrame);
  EXPECT_FALSE(original);
  EXPECT_TRUE(r.positive);
}

TEST_F(SliceableObjectTest, PiecesAreAnnouncedPositiveFirstBeforeTheCallback) {
  // The second argument is the plane's distance from the origin along its normal, and the positive
  // piece lies on the side the normal points to.
  sliceable.Slice(Plane({1, 0, 0}, 0.0f), 0, Record());
  EXPECT_EQ(trace, (std::vector<std::string>{"Crate piece Crate_Positive", "Crate piece Crate_Negative", "cut"}));
}

TEST_F(SliceableObjectTest, ScaledObjectWithoutAMeshIsCutThroughItsCollider) {
  auto& other = e.CreateObject("Plank");
  // Scale 2 along y makes the 2 x 2 x 2 collider a 2 x 4 x 2 box around the origin, from y = -2 to
  // 2, with a volume of 16. The cut has to respect this scale although no mesh was set.
  other.transform().LocalScale({1.0f, 2.0f, 1.0f});
  other.AddComponent<engine::BoxCollider>().Size({2.0f, 2.0f, 2.0f});
  auto& s = other.AddComponent<SliceableObject>();
  s.Slice(Plane({0, 1, 0}, 1.0f), 0, Record());
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results[0].cut);
  EXPECT_NEAR(WorldVolume(*results[0].positive), 4.0f, 1e-3f);  // y from 1 to 2 of a 2 x 4 x 2 box
  EXPECT_NEAR(WorldVolume(*results[0].positive) + WorldVolume(*results[0].negative), 16.0f, 1e-3f);
}

TEST_F(SliceableObjectTest, APieceCanBeCutAgain) {
  sliceable.Slice(Plane({1, 0, 0}, 0.0f), 0, Record());
  ASSERT_TRUE(results.at(0).cut);
  auto* piece = results[0].positive->GetComponent<SliceableObject>();
  // The first cut left a half of volume 0.5, so the two new pieces together must come to 0.5
  // again. No frame runs in between: a piece can be cut as soon as it exists.
  piece->Slice(Plane({0, 0, 1}, 0.0f), 0, Record());
  ASSERT_TRUE(results.at(1).cut);
  EXPECT_NEAR(WorldVolume(*results[1].positive) + WorldVolume(*results[1].negative), 0.5f, 1e-4f);
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct Uncuttable {
  std::string name;
  Plane plane;
};

// WithParamInterface adds GetParam without bringing in a second ::testing::Test base, which the
// fixture already has.
class SliceableObjectNoCutTest : public SliceableObjectTest, public ::testing::WithParamInterface<Uncuttable> {};

TEST_P(SliceableObjectNoCutTest, ReportsNotCutAndLeavesTheObjectAlone) {
  // True although nothing is cut: the request was accepted and answered. The trace then shows that
  // no piece was announced on the way.
  EXPECT_TRUE(sliceable.Slice(GetParam().plane, 9, Record()));
  EXPECT_EQ(trace, (std::vector<std::string>{"not cut"}));
  EXPECT_FALSE(results.at(0).positive);
  EXPECT_FALSE(results.at(0).negative);
  e.Tick(kFrame);
  EXPECT_FALSE(crate.IsDestroyed());
}

// The crate ends at y = 1.5. A plane at 3 passes above it, one at 1.5 lies in its top face and
// leaves no volume on the positive side, and a zero normal describes no plane.
INSTANTIATE_TEST_SUITE_P(Planes, SliceableObjectNoCutTest,
                         ::testing::Values(Uncuttable{"Misses", Plane({0, 1, 0}, 3.0f)},
                                           Uncuttable{"ZeroNormal", Plane::Through({0, 0, 0}, {0, 1, 0})},
                                           Uncuttable{"GrazesAFace", Plane({0, 1, 0}, 1.5f)}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SliceableObjectTest, WithoutMeshOrColliderReportsNotCutWithAWarning) {
  // The capture is created before the cut so that the warning is counted.
  engine::LogCapture log;
  auto& bare = e.CreateObject("Bare").AddComponent<SliceableObject>();
  bare.Slice(Plane({0, 1, 0}, 0.0f), 0, Record());
  EXPECT_EQ(trace, (std::vector<std::string>{"not cut"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

struct IdCase {
  std::string name;
  int first;
  int second;
  bool secondAccepted;
};

class SliceIdTest : public SliceableObjectTest, public ::testing::WithParamInterface<IdCase> {};

// A refused request must return false and also leave its callback uncalled, hence one result
// instead of two.
TEST_P(SliceIdTest, RepeatedNonZeroIdIsIgnored) {
  const IdCase& c = GetParam();
  const Plane miss({0, 1, 0}, 3.0f);  // keeps the object whole for the second request
  EXPECT_TRUE(sliceable.Slice(miss, c.first, Record()));
  EXPECT_EQ(sliceable.Slice(miss, c.second, Record()), c.secondAccepted);
  EXPECT_EQ(results.size(), c.secondAccepted ? 2u : 1u);
}

// Zero is exempt from the comparison and may be repeated; a negative id is treated like any other
// non-zero one.
INSTANTIATE_TEST_SUITE_P(Ids, SliceIdTest,
                         ::testing::Values(IdCase{"SameId", 7, 7, false}, IdCase{"OtherId", 7, 8, true},
                                           IdCase{"ZeroTwice", 0, 0, true}, IdCase{"NegativeSame", -4, -4, false}),
                         [](const auto& info) { return info.param.name; });

// With the ids 1, 2, 1, 1 the third request passes, because 2 has replaced the first 1, and the
// fourth is refused as a repeat of the third.
TEST_F(SliceableObjectTest, IdIsComparedWithTheLastAcceptedRequestOnly) {
  const Plane miss({0, 1, 0}, 3.0f);
  sliceable.Slice(miss, 1, Record());
  sliceable.Slice(miss, 2, Record());
  EXPECT_TRUE(sliceable.Slice(miss, 1, Record()));
  EXPECT_FALSE(sliceable.Slice(miss, 1, Record()));
}

TEST_F(SliceableObjectTest, ObjectAlreadyCutThisFrameIsNotCutTwice) {
  sliceable.Slice(Plane({1, 0, 0}, 0.0f), 1, Record());
  // The ids differ, so this is not turned down as a repeat, and y = 1 runs through the middle of
  // the crate. It answers "not cut" because the crate has already been replaced, even though no
  // frame has run since.
  sliceable.Slice(Plane({0, 1, 0}, 1.0f), 2, Record());
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].cut);
  EXPECT_FALSE(results[1].cut);
}

class BackgroundSliceTest : public SliceableObjectTest {
 protected:
  // Runs after the base fixture is built, so the crate is the same and the mode is the one
  // difference.
  BackgroundSliceTest() { e.GetSystem<engine::Slicer>().Background(true); }
};

TEST_F(BackgroundSliceTest, CompletesOnTheMainThreadInALaterFrame) {
  // Moves the frame counter off its starting value before the request frame is noted.
  e.Tick(kFrame);
  const auto requestFrame = e.Time().frameCount;
  EXPECT_TRUE(sliceable.Slice(Plane({1, 0, 0}, 0.0f), 3, Record()));
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(sliceable.IsSlicing());
  // Blocks until the worker is done, which separates "computed" from "delivered": the results must
  // still be empty afterwards.
  e.GetSystem<engine::Slicer>().WaitIdle();
  EXPECT_TRUE(results.empty());  // computed, but only a frame takes it up

  e.Tick(kFrame);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].cut);
  // The callback has to run on the thread that calls Tick, not on the worker.
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_GT(callbackFrame, requestFrame);
  EXPECT_EQ(trace, (std::vector<std::string>{"Crate piece Crate_Positive", "Crate piece Crate_Negative", "cut"}));
}

// Requests a cut from its own Update, which runs before the crate's in the same frame, and lets the
// worker finish at once.
struct SameFrameRequester : engine::Component {
  SliceableObject* target = nullptr;
  engine::SliceCallback done;
  bool asked = false;
  void Update() override {
    // Update runs every frame, so the flag limits this to one request. The target is filled in by
    // the test after the component is added, hence the null check.
    if (asked || !target) return;
    asked = true;
    target->Slice(Plane({1, 0, 0}, 0.0f), 4, done);
    engine().GetSystem<engine::Slicer>().WaitIdle();
  }
};

TEST_F(BackgroundSliceTest, QuickWorkerStillCompletesOnTheNextFrame) {
  Engine local;
  local.GetLogger().SetConsole(false);
  local.GetSystem<engine::Slicer>().Background(true);
  // Created before the box, because the case depends on this Update running first within the
  // frame.
  auto& requester = local.CreateObject("Requester").AddComponent<SameFrameRequester>();
  auto& box = local.CreateObject("Box").AddComponent<SliceableObject>();
  box.Mesh(ConvexMesh::Box({0.5f, 0.5f, 0.5f}));
  std::vector<std::uint64_t> frames;
  requester.target = &box;
  requester.done = [&](const SliceResult&) { frames.push_back(local.Time().frameCount); };
  local.Tick(kFrame);
  EXPECT_TRUE(frames.empty());
  local.Tick(kFrame);
  // Asked for in frame 1 and answered in frame 2, although the worker had finished during frame 1.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{2}));
}

TEST_F(BackgroundSliceTest, EvenANotCutAnswerWaitsForALaterFrame) {
  sliceable.Slice(Plane(), 0, Record());
  EXPECT_TRUE(results.empty());
  e.Tick(kFrame);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].cut);
}

TEST_F(BackgroundSliceTest, SecondCutOfTheSameObjectFindsItGone) {
  // Both requests are taken because the crate is still whole when they are made. One Tick then
  // handles the two answers in order: the first replaces the crate and the second finds nothing
  // left to cut.
  sliceable.Slice(Plane({1, 0, 0}, 0.0f), 1, Record());
  sliceable.Slice(Plane({0, 0, 1}, 0.0f), 2, Record());
  e.GetSystem<engine::Slicer>().WaitIdle();
  e.Tick(kFrame);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"Crate piece Crate_Positive", "Crate piece Crate_Negative", "cut", "not cut"}));
}

TEST_F(BackgroundSliceTest, ObjectDestroyedWhileCuttingReportsNotCut) {
  sliceable.Slice(Plane({1, 0, 0}, 0.0f), 1, Record());
  // Destroyed between the request and the frame that takes up the result. The callback must still
  // be called, and no piece may be announced for an object that is gone.
  e.Destroy(crate);
  e.GetSystem<engine::Slicer>().WaitIdle();
  e.Tick(kFrame);
  EXPECT_EQ(trace, (std::vector<std::string>{"not cut"}));
}

TEST_F(BackgroundSliceTest, EngineShutdownWithACutInFlightIsClean) {
  Engine local;
  local.GetLogger().SetConsole(false);
  local.GetSystem<engine::Slicer>().Background(true);
  auto& box = local.CreateObject("Box").AddComponent<engine::SliceableObject>();
  box.Mesh(ConvexMesh::Prism(62, 1.0f, 1.0f));
  int answers = 0;
  box.Slice(Plane({1, 0, 0}, 0.0f), 0, [&](const SliceResult&) { ++answers; });
  // Called explicitly while answers is still alive, since the callback holds a reference to it and
  // locals are destroyed in reverse order.
  local.Shutdown();
  // Whether the worker finishes before the shutdown is a matter of timing, so no answer and one
  // answer both pass; a second would be wrong.
  EXPECT_LE(answers, 1);
}

}  // namespace
