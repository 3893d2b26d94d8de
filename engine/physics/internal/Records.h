#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

struct BodyState;
struct ColliderState;

// What a simulation object stands for; kept in its user index, the state in its user pointer.
enum RecordKind : int { kNoRecord = -1, kBodyRecord = 1, kColliderRecord = 2 };

inline BodyState* BodyOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kBodyRecord ? static_cast<BodyState*>(o->getUserPointer()) : nullptr;
}
inline ColliderState* ColliderOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderRecord ? static_cast<ColliderState*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine::physics_detail
