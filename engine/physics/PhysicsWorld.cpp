/*
 * Forwards the engine's calls to WorldState, which holds the simulation itself, and keeps a
 * gravity that is not finite out of it. Within a fixed step FixedStep has to run before
 * AfterFixedStep, since the second reports the contacts of the step the first has made.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine) : state_(std::make_unique<physics_detail::WorldState>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const { return state_->gravity; }

void PhysicsWorld::Gravity(const Vec3& g) {
  if (!physics_detail::IsFinite(g)) {
    Log::Warning("PhysicsWorld: gravity is not a finite vector; it is unchanged");
    return;
  }
  state_->SetGravity(g);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool hitTriggers) {
  return state_->Raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

void PhysicsWorld::FixedStep(float dt) { state_->Step(dt); }

void PhysicsWorld::AfterFixedStep() { state_->Dispatch(); }

}  // namespace engine
