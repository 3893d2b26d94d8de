#include "engine/physics/internal/PairFilter.h"

#include "engine/core/LayerTable.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/Records.h"

namespace engine::physics_detail {

namespace {

struct Side {
  bool known = false;
  const BodyState* body = nullptr;
  int layer = 0;
  bool trigger = false;
  bool dynamic = false;
};

Side Describe(const btBroadphaseProxy* proxy) {
  Side s;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (const BodyState* b = BodyOf(object)) {
    s.known = true;
    s.body = b;
    s.layer = b->layer;
    s.dynamic = b->IsDynamic();
  } else if (const ColliderState* c = ColliderOf(object)) {
    s.known = true;
    s.body = c->body;
    s.layer = c->layer;
    s.trigger = c->trigger;
    s.dynamic = c->body != nullptr && c->body->IsDynamic();
  }
  return s;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const Side a = Describe(proxy0);
  const Side b = Describe(proxy1);
  if (!a.known || !b.known) return false;
  if (a.body != nullptr && a.body == b.body) return false;
  if (a.body != nullptr && b.body != nullptr && a.body->group != 0 && a.body->group == b.body->group) return false;
  if (!layers_->Collides(a.layer, b.layer) || !layers_->Collides(b.layer, a.layer)) return false;
  if (a.body == nullptr && b.body == nullptr) return false;
  if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
  return true;
}

}  // namespace engine::physics_detail
