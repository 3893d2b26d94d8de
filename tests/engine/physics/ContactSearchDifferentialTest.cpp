// The engine's own contact searches (capsules and balls on boxes, cut pieces on boxes) against
// Bullet's general convex search (GJK with EPA for penetration) over random poses: both must agree on
// whether the pair touches, how far apart or how deep the two are, and which way the contact pushes.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldState.h"

namespace physics_test {
namespace {

constexpr int kPoses = 3000;
// Bullet rounds a box's edges and corners off by its collision margin, which the engine's searches
// treat as sharp: near an edge the two may differ by up to margin x (sqrt(3) - 1), about 3 cm, and
// their normals by much more when the gap is small beside the margin.
constexpr btScalar kEdgeTolerance = 0.03f;
// Over a face, where both see the same flat plane, they agree to well under a millimetre.
constexpr btScalar kFaceTolerance = 1e-3f;
constexpr btScalar kFaceNormalDegrees = 1.0f;
// Resting and arriving contacts overlap by a few centimetres at most. Past that the engine's searches
// answer with a way out through the box's nearest face, not necessarily the shortest way out that the
// general search finds: there the test asks only that both see an overlap on the same side.
constexpr btScalar kShallow = -0.05f;

struct Outcome {
  bool touching = false;
  btScalar distance = 0;      // separation, negative when overlapping
  btVector3 normal{0, 0, 0};  // on the box, toward the other shape
  btVector3 onBox{0, 0, 0};   // the closest point on the box, in world space
  btScalar reach = 0;         // how far apart a pair still counts as touching
};

// Bullet's general search for one pose, with the other shape as A and the box as B.
Outcome General(const btConvexShape& other, const btTransform& otherPlace, const btBoxShape& box,
                const btTransform& boxPlace) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector search(&other, &box, &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = otherPlace;
  input.m_transformB = boxPlace;
  btPointCollector points;
  search.getClosestPoints(input, points, nullptr);
  Outcome out;
  out.touching = points.m_hasResult;
  out.distance = points.m_distance;
  out.normal = points.m_normalOnBInWorld;
  out.onBox = points.m_pointInWorld;
  return out;
}

// The search the engine's physics world picks for the pair, run once on a fresh pair; returns its
// deepest contact. `boxFirst` hands the pair over the other way round.
Outcome Ours(btCollisionDispatcher& dispatcher, btCollisionShape& other, const btTransform& otherPlace, btBoxShape& box,
             const btTransform& boxPlace, bool boxFirst) {
  btCollisionObject a;
  a.setCollisionShape(&other);
  a.setWorldTransform(otherPlace);
  btCollisionObject b;
  b.setCollisionShape(&box);
  b.setWorldTransform(boxPlace);
  btCollisionObjectWrapper wa(nullptr, &other, &a, otherPlace, -1, -1);
  btCollisionObjectWrapper wb(nullptr, &box, &b, boxPlace, -1, -1);
  const btCollisionObjectWrapper* first = boxFirst ? &wb : &wa;
  const btCollisionObjectWrapper* second = boxFirst ? &wa : &wb;
  btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(first, second, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  btManifoldResult result(first, second);
  btDispatcherInfo info;
  algorithm->processCollision(first, second, info, &result);
  btManifoldArray manifolds;
  algorithm->getAllContactManifolds(manifolds);
  Outcome out;
  for (int m = 0; m < manifolds.size(); ++m) {
    const btPersistentManifold& manifold = *manifolds[m];
    const bool boxIsFirst = manifold.getBody0() == &b;
    out.reach = manifold.getContactBreakingThreshold();
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
      const btManifoldPoint& p = manifold.getContactPoint(i);
      if (out.touching && p.getDistance() >= out.distance) continue;
      out.touching = true;
      out.distance = p.getDistance();
      out.normal = boxIsFirst ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
      out.onBox = boxIsFirst ? p.getPositionWorldOnA() : p.getPositionWorldOnB();
    }
  }
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
  return out;
}

btTransform RandomPlace(std::mt19937& rng, btScalar spread) {
  std::uniform_real_distribution<btScalar> unit(-1, 1);
  btQuaternion q(unit(rng), unit(rng), unit(rng), unit(rng));
  if (q.length2() < btScalar(1e-6)) q = btQuaternion::getIdentity();
  q.normalize();
  return btTransform(q, btVector3(unit(rng), unit(rng), unit(rng)) * spread);
}

// A pose for `other` near the surface of `box`: at a random point of the box's surface, pushed out
// along the face by a random amount from a little inside to a little beyond touching.
btTransform NearSurface(std::mt19937& rng, const btVector3& half, const btTransform& boxPlace, btScalar reachOut,
                        bool upright) {
  std::uniform_real_distribution<btScalar> unit(-1, 1);
  std::uniform_int_distribution<int> faces(0, 5);
  const int face = faces(rng);
  const int axis = face / 2;
  const btScalar sign = face % 2 ? -1 : 1;
  btVector3 at(unit(rng) * half.x() * btScalar(1.1), unit(rng) * half.y() * btScalar(1.1),
               unit(rng) * half.z() * btScalar(1.1));
  at[axis] = sign * (half[axis] + reachOut * (btScalar(0.5) + btScalar(0.6) * unit(rng)));
  btTransform place = RandomPlace(rng, 0);
  if (upright) {
    // Mostly lying flat or standing, a little tilted: how pieces and bodies meet the track.
    const btScalar tilt = btScalar(0.3) * unit(rng);
    place.setRotation(btQuaternion(btVector3(unit(rng), 0, unit(rng)).safeNormalize(), tilt));
  }
  place.setOrigin(at);
  return boxPlace * place;
}

struct Mismatch {
  int pose = 0;
  std::string what;
};

// Whether a point on the box lies on the flat of a face, clear of the rounded edges.
bool OnFlat(const btBoxShape& box, const btTransform& boxPlace, const btVector3& onBox) {
  const btVector3 local = boxPlace.invXform(onBox);
  const btVector3 h = box.getHalfExtentsWithMargin();
  const btScalar clear = box.getMargin() + btScalar(0.002);
  int nearEdges = 0;
  for (int i = 0; i < 3; ++i) nearEdges += btFabs(local[i]) > h[i] - clear ? 1 : 0;
  return nearEdges <= 1;
}

std::string Number(btScalar x) { return std::to_string(x); }

void Compare(int pose, const Outcome& ours, const Outcome& general, const btBoxShape& box, const btTransform& boxPlace,
             std::vector<Mismatch>& out) {
  const bool flat = OnFlat(box, boxPlace, general.onBox);
  const btScalar tolerance = flat ? kFaceTolerance : kEdgeTolerance;
  const btScalar reach = ours.reach;
  const std::string where = flat ? " (over a face)" : " (near an edge)";
  // Within the tolerance of the reach either answer is right.
  if (general.touching && general.distance < reach - tolerance && !ours.touching) {
    out.push_back({pose, "no contact where the general search finds one at " + Number(general.distance) + where});
    return;
  }
  if (ours.touching && (!general.touching || general.distance > reach + tolerance)) {
    out.push_back({pose, "a contact at " + Number(ours.distance) + " where the general search finds " +
                             (general.touching ? Number(general.distance) : std::string("none")) + where});
    return;
  }
  if (!ours.touching || !general.touching || general.distance > reach) return;
  const btScalar degrees = ours.normal.angle(general.normal) * SIMD_DEGS_PER_RAD;
  if (general.distance < kShallow) {
    if (ours.distance > 0 || degrees >= 90) {
      out.push_back({pose, "a deep overlap of " + Number(general.distance) + " seen as " + Number(ours.distance) +
                               " with normals " + Number(degrees) + " degrees apart" + where});
    }
    return;
  }
  if (std::abs(ours.distance - general.distance) > tolerance) {
    out.push_back({pose, "distance " + Number(ours.distance) + " against " + Number(general.distance) + where});
    return;
  }
  const btScalar limit = flat ? kFaceNormalDegrees : btScalar(90);
  if (degrees > limit && std::abs(general.distance) > btScalar(0.002)) {
    out.push_back({pose, "normals " + Number(degrees) + " degrees apart at " + Number(general.distance) + where});
  }
}

std::string Describe(const std::vector<Mismatch>& mismatches) {
  std::string s;
  for (size_t i = 0; i < mismatches.size() && i < 8; ++i) {
    s += "pose " + std::to_string(mismatches[i].pose) + ": " + mismatches[i].what + "\n";
  }
  return s;
}

class ContactSearchDifferential : public ::testing::Test {
 protected:
  ContactSearchDifferential() { e.GetLogger().SetConsole(false); }
  btCollisionDispatcher& Dispatcher() { return e.GetSystem<engine::PhysicsWorld>().State().dispatcher; }
  engine::Engine e;
};

struct RoundCase {
  std::string name;
  std::function<std::unique_ptr<btConvexShape>(std::mt19937&)> make;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RoundOnBoxDifferential : public ContactSearchDifferential, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundOnBoxDifferential, AgreesWithTheGeneralSearch) {
  std::mt19937 rng(20260611);
  std::uniform_real_distribution<btScalar> size(0.2f, 3.0f);
  std::vector<Mismatch> mismatches;
  int touching = 0;
  for (int pose = 0; pose < kPoses; ++pose) {
    std::unique_ptr<btConvexShape> round = GetParam().make(rng);
    btBoxShape box(btVector3(size(rng), size(rng), size(rng)));
    const btTransform boxPlace = RandomPlace(rng, 5);
    btVector3 low, high;
    round->getAabb(btTransform::getIdentity(), low, high);
    const btTransform place = NearSurface(rng, box.getHalfExtentsWithMargin(), boxPlace, high.length(), false);
    const Outcome general = General(*round, place, box, boxPlace);
    const Outcome ours = Ours(Dispatcher(), *round, place, box, boxPlace, pose % 2 == 1);
    touching += ours.touching ? 1 : 0;
    Compare(pose, ours, general, box, boxPlace, mismatches);
  }
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " of " << kPoses << " poses differ:\n"
                                  << Describe(mismatches);
  // The poses do exercise contacts, not only misses.
  EXPECT_GT(touching, kPoses / 5);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoundOnBoxDifferential,
                         ::testing::Values(RoundCase{"Ball",
                                                     [](std::mt19937& rng) -> std::unique_ptr<btConvexShape> {
                                                       return std::make_unique<btSphereShape>(
                                                           std::uniform_real_distribution<btScalar>(0.1f, 1.0f)(rng));
                                                     }},
                                           RoundCase{"CapsuleY",
                                                     [](std::mt19937& rng) -> std::unique_ptr<btConvexShape> {
                                                       std::uniform_real_distribution<btScalar> d(0.1f, 1.0f);
                                                       return std::make_unique<btCapsuleShape>(d(rng), 2 * d(rng));
                                                     }},
                                           RoundCase{"CapsuleX",
                                                     [](std::mt19937& rng) -> std::unique_ptr<btConvexShape> {
                                                       std::uniform_real_distribution<btScalar> d(0.1f, 1.0f);
                                                       return std::make_unique<btCapsuleShapeX>(d(rng), 2 * d(rng));
                                                     }},
                                           RoundCase{"CapsuleAsTallAsWide",
                                                     [](std::mt19937& rng) -> std::unique_ptr<btConvexShape> {
                                                       return std::make_unique<btCapsuleShapeZ>(
                                                           std::uniform_real_distribution<btScalar>(0.1f, 1.0f)(rng),
                                                           0);
                                                     }}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) { return info.param.name; });

// Random convex pieces of the kind a cut leaves: up to 26 corners around a centre.
std::unique_ptr<btConvexHullShape> RandomPiece(std::mt19937& rng, int corners) {
  std::uniform_real_distribution<btScalar> unit(-1, 1);
  std::uniform_real_distribution<btScalar> size(0.1f, 0.6f);
  const btVector3 extent(size(rng), size(rng), size(rng));
  auto hull = std::make_unique<btConvexHullShape>();
  for (int i = 0; i < corners; ++i) {
    hull->addPoint(btVector3(unit(rng), unit(rng), unit(rng)) * extent, false);
  }
  hull->recalcLocalAabb();
  return hull;
}

TEST_F(ContactSearchDifferential, CutPiecesOnBoxesAgreeWithTheGeneralSearch) {
  std::mt19937 rng(7341);
  std::uniform_real_distribution<btScalar> size(0.5f, 4.0f);
  std::uniform_int_distribution<int> corners(4, 26);
  std::vector<Mismatch> mismatches;
  int touching = 0;
  for (int pose = 0; pose < kPoses; ++pose) {
    std::unique_ptr<btConvexHullShape> piece = RandomPiece(rng, corners(rng));
    btBoxShape box(btVector3(size(rng), size(rng) * btScalar(0.25), size(rng)));
    const btTransform boxPlace = RandomPlace(rng, 5);
    btVector3 low, high;
    piece->getAabb(btTransform::getIdentity(), low, high);
    const btTransform place =
        NearSurface(rng, box.getHalfExtentsWithMargin(), boxPlace, (high - low).length() * 0.5f, pose % 3 != 0);
    const Outcome general = General(*piece, place, box, boxPlace);
    const Outcome ours = Ours(Dispatcher(), *piece, place, box, boxPlace, pose % 2 == 1);
    touching += ours.touching ? 1 : 0;
    Compare(pose, ours, general, box, boxPlace, mismatches);
  }
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " of " << kPoses << " poses differ:\n"
                                  << Describe(mismatches);
  EXPECT_GT(touching, kPoses / 5);
}

// Over the middle of a face, away from the rounded edges, both searches see the same plane.
TEST_F(ContactSearchDifferential, OverAFaceBothAgreeToUnderAMillimetre) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<btScalar> unit(-1, 1);
  std::vector<Mismatch> mismatches;
  for (int pose = 0; pose < kPoses; ++pose) {
    btBoxShape box(btVector3(4, 0.5f, 4));
    const btTransform boxPlace = RandomPlace(rng, 5);
    const btScalar gap = btScalar(0.05) * unit(rng);
    std::unique_ptr<btConvexShape> shape;
    btScalar bottom;
    if (pose % 2 == 0) {
      shape = std::make_unique<btCapsuleShapeX>(0.3f, 1.0f);
      bottom = 0.3f;
    } else {
      auto hull = std::make_unique<btConvexHullShape>();
      for (int i = 0; i < 8; ++i)
        hull->addPoint(btVector3(i & 1 ? 0.3f : -0.3f, i & 2 ? 0.2f : -0.2f, i & 4 ? 0.25f : -0.25f), false);
      hull->recalcLocalAabb();
      bottom = 0.2f + hull->getMargin();
      shape = std::move(hull);
    }
    const btTransform local(btQuaternion(btVector3(0, 1, 0), unit(rng) * SIMD_PI),
                            btVector3(unit(rng) * 2, 0.5f + 0.04f + bottom + gap, unit(rng) * 2));
    const btTransform place = boxPlace * local;
    const Outcome general = General(*shape, place, box, boxPlace);
    const Outcome ours = Ours(Dispatcher(), *shape, place, box, boxPlace, pose % 4 < 2);
    Compare(pose, ours, general, box, boxPlace, mismatches);
  }
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " of " << kPoses << " poses differ:\n"
                                  << Describe(mismatches);
}

}  // namespace
}  // namespace physics_test
