#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

// The first thing a ray met.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
};

}  // namespace engine
