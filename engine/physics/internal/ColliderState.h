#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace engine::physics_detail {

struct BodyState;
struct WorldState;

// The simulation side of a Collider. A solid collider of a body is a part of that body's shape; any
// other collider (static, or a trigger) is an object of its own that follows its object's placement.
struct ColliderState {
  explicit ColliderState(Collider& owner);
  ~ColliderState();
  ColliderState(const ColliderState&) = delete;
  ColliderState& operator=(const ColliderState&) = delete;

  bool IsPart() const { return body != nullptr && object == nullptr; }

  Collider* owner;
  WorldState* world = nullptr;  // set while registered
  std::uint64_t id = 0;         // order of arrival in the world; new at every arrival
  std::unique_ptr<btCollisionShape> shape;
  Vec3 builtScale{0.0f};
  bool shapeDirty = true;
  bool trigger = false;  // as attached

  BodyState* body = nullptr;  // the body it belongs to
  bool attached = false;
  std::unique_ptr<btCollisionObject> object;  // its own object, when it is not a part of a body's shape
  std::uint64_t stamp = 0;                    // placement stamp when last matched
  int layer = 0;
  // Whether a component hears its contacts, as found for the contact read numbered `heardGather`.
  std::uint64_t heardGather = 0;
  bool heard = false;
};

}  // namespace engine::physics_detail
