#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Engine;

namespace physics_detail {
struct WorldState;
}

// The simulation. Made by engine.GetSystem<PhysicsWorld>() (bodies, colliders and joints make it
// when they first take part). Each fixed step it:
//   1. applies the bodies, colliders and joints added, removed or changed since the last step;
//   2. moves every body whose object's placement was set (also through a parent) to that placement,
//      and hands the forces summed since the last step to the bodies;
//   3. advances the simulation by exactly the step's duration;
//   4. writes each moving body's placement back to its object;
// and after the step it reports the step's contacts: trigger enter, then collision enter, then
// collision stay, each in the order of the colliders' arrival in the world.
//
// Which pairs meet follows the engine's layer table, checked both ways; a layer change acts from the
// next step. The solid colliders of a body meet others with the layer of the body's object (triggers
// keep their own object's layer). Two static colliders never meet, and neither do two colliders of
// the same body; a pair of solid colliders needs at least one body that is not kinematic.
//
// The solver makes 4 passes a step over contacts and free hinges, and 10 over a hinge that uses
// limits, a motor or a spring, so that such a hinge holds firm when it is struck.
class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 Gravity() const;
  void Gravity(const Vec3& g);

  // The nearest collider along a ray within `maxDistance`, among the layers of `layerMask`.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               std::uint32_t layerMask = 0xFFFFFFFFu, bool hitTriggers = false);

  void FixedStep(float dt) override;
  void AfterFixedStep() override;

  physics_detail::WorldState& State() { return *state_; }

 private:
  std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace engine
