#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

namespace physics_detail {
struct ColliderState;
}

class Rigidbody;

// Base of the collision volumes. A collider belongs to the nearest body on its object or above it;
// without one it is static. A trigger reports overlaps (OnTriggerEnter) and pushes nothing; a
// disabled collider takes no part in contacts.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void IsTrigger(bool trigger);
  // Offset of the volume from the object's origin, in the object's own axes and units.
  const Vec3& Center() const { return center_; }
  void Center(const Vec3& c);

  // The world-space box around the volume at the object's current placement.
  Bounds WorldBounds() const;
  // The point of the volume nearest to a world point (the point itself when inside).
  Vec3 ClosestPoint(const Vec3& worldPoint) const;
  // The body this collider belongs to while both are in the world, or nullptr.
  Rigidbody* AttachedRigidbody() const;

  // The geometry, before the object's scale.
  virtual ColliderShape Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  physics_detail::ColliderState& State() const { return *state_; }

 protected:
  // Subclasses call this when their geometry changes.
  void ShapeChanged();
  // True (and a warning logged) when a size is not a finite number >= 0.
  bool RefuseSize(float value, const char* what) const;

 private:
  std::unique_ptr<physics_detail::ColliderState> state_;
  Vec3 center_{0.0f};
  bool isTrigger_ = false;
};

}  // namespace engine
