#include "engine/physics/internal/PairFilter.h"

#include "engine/core/LayerTable.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/Records.h"

namespace engine::physics_detail {

namespace {

struct Side {
  const BodyState* body = nullptr;
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;
};

// False for an object that is neither a body nor a collider of the engine's.
bool Describe(const btBroadphaseProxy* proxy, Side& s) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (const BodyState* b = BodyOf(object)) {
    s.body = b;
    s.layer = b->layer;
    s.dynamic = b->IsDynamic();
    return true;
  }
  if (const ColliderState* c = ColliderOf(object)) {
    s.body = c->body;
    s.layer = c->layer;
    s.trigger = c->trigger;
    s.dynamic = c->body != nullptr && c->body->IsDynamic();
    return true;
  }
  return false;
}

}  // namespace

// The broadphase asks again each step for every pair of boxes that overlap, most of them limbs of one
// ragdoll: the cheap tests on the two bodies come first, the layer table last.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  Side a, b;
  if (!Describe(proxy0, a) || !Describe(proxy1, b)) return false;
  if (a.body == nullptr) {
    if (b.body == nullptr) return false;
  } else if (b.body != nullptr && (a.body == b.body || (a.body->group != 0 && a.body->group == b.body->group))) {
    return false;
  }
  if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
  return layers_->Collides(a.layer, b.layer) && layers_->Collides(b.layer, a.layer);
}

}  // namespace engine::physics_detail
