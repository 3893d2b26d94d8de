#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/internal/CapsuleBoxAlgorithm.h"
#include "engine/physics/internal/CapsulePairAlgorithm.h"
#include "engine/physics/internal/ConstraintSolver.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/HullBoxAlgorithm.h"
#include "engine/physics/internal/PairFilter.h"
#include "engine/physics/internal/RoomyDispatcher.h"
#include "engine/physics/internal/RoomyPairCache.h"
#include "engine/physics/internal/SimulationWorld.h"

namespace engine {
class Engine;
class Collider;
class HingeJoint;
class Transform;
struct RaycastHit;
}  // namespace engine

namespace engine::physics_detail {

struct BodyState;
struct ColliderState;
struct JointState;

// Everything behind PhysicsWorld: the simulation, the registered bodies, colliders and joints, and
// the bookkeeping that keeps them in step with the scene objects.
//
// Index of WorldState.cpp:
//   registration  components arrive and leave; leaving takes effect at once
//   structure     which collider belongs to which body; shapes, bodies and joints are (re)built
//   placement     placements set by game code reach the simulation; moving bodies are written back
//   step          one fixed step
//   queries       rays
struct WorldState {
  explicit WorldState(Engine& engine);
  ~WorldState();
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  // registration
  void Register(BodyState& b);
  void Unregister(BodyState& b);
  void Register(ColliderState& c);
  void Unregister(ColliderState& c);
  void Register(JointState& j);
  void Unregister(JointState& j);
  void MarkStructure() { structureDirty = true; }
  // The body's shape or kinematic flag changes: it leaves the simulation until the next step.
  void TakeOut(BodyState& b);

  // structure
  void ResolveStructure();
  void BuildShape(ColliderState& c);
  void Attach(ColliderState& c, BodyState* body, bool trigger);
  void Detach(ColliderState& c);
  void Rebuild(BodyState& b);
  void BuildJoint(JointState& j);
  void ReleaseJoint(JointState& j);
  void ApplyJointSettings(JointState& j);
  static bool PlainHinge(const HingeJoint& h);
  // The joint's turn about its axis in degrees, positive about +axis by the right-hand rule.
  static float JointAngle(const JointState& j);
  BodyState* FindBody(const Collider& c) const;

  // placement
  void SyncPlacements();
  void WriteBack();
  void WakeTouching(const btCollisionObject& o);
  void WakeTouchingMoved();

  // step
  void Step(float dt);
  // Debug builds: what a step must keep (masses, numbers in placements, jointed bodies' sleep).
  void CheckInvariants() const;
  // Bodies fallen far below every still volume are put to sleep (see WorldState.cpp).
  void SettleFallenBodies();
  void Dispatch() { contacts.Dispatch(); }

  // queries
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, std::uint32_t mask,
               bool hitTriggers);

  void SetGravity(const Vec3& g);

  Engine& engine;
  // Pools for the pairs of a finish fight: Bullet's default of 4,096 manifolds and algorithms runs out
  // in a crowd of a thousand, and every pair beyond it is a heap allocation.
  static constexpr int kManifoldPool = 16384;
  static btDefaultCollisionConstructionInfo PoolSizes();
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  // Before the dispatcher, which holds them and the algorithms they make.
  BoxPairAlgorithm::CreateFunc<CapsuleBoxAlgorithm> capsuleBox;
  BoxPairAlgorithm::CreateFunc<CapsuleBoxAlgorithm> boxCapsule;
  BoxPairAlgorithm::CreateFunc<HullBoxAlgorithm> hullBox;
  BoxPairAlgorithm::CreateFunc<HullBoxAlgorithm> boxHull;
  CapsulePairAlgorithm::CreateFunc capsulePair;
  // The dispatcher's manifold list has room for a full pool of manifolds from the start, and the
  // broadphase's pair cache for twice as many overlapping pairs (a crowd of 2,000 overlaps in ~23,000
  // pairs, ~11,000 of them touching), so that a fight's climbing contacts do not regrow them while it is
  // played: 128 KB and 1.25 MB per world, of which the pair list is touched only as pairs arrive.
  RoomyDispatcher dispatcher{&configuration, kManifoldPool};
  RoomyPairCache pairCache{2 * kManifoldPool};
  btDbvtBroadphase broadphase{&pairCache};
  ConstraintSolver solver;
  SimulationWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  ContactTracker contacts;
  Vec3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<BodyState*> bodies;         // by arrival; a leaver's slot is null until the next step
  std::vector<ColliderState*> colliders;  // by arrival
  std::vector<JointState*> joints;
  std::vector<BodyState*> writeOrder;  // bodies, parents before children
  std::uint64_t nextColliderId = 1;
  bool structureDirty = false;
  bool needsCompact = false;
  bool orderChanged = false;  // writeOrder is to be sorted again
  // Numbers each placement pass; a simulation object placed by game code in it carries the number in
  // its second user index, so that what touched it wakes.
  int moveMark = 0;
  // The bottom of the lowest volume that does not move with a body (see SettleFallenBodies), worked
  // out again after such a volume arrived, left or moved.
  float lowestStanding = 0.0f;
  bool standingChanged = true;
};

// A number that changes whenever the placement of `t` or of one of its parents (up to, not
// including, `stop`) is set or the parent chain changes.
std::uint64_t PlacementStamp(const Transform& t, const Transform* stop = nullptr);

// The world placement of a collider's volume: its object's placement moved by its centre offset.
btTransform ColliderPlacement(const Collider& c);

}  // namespace engine::physics_detail
