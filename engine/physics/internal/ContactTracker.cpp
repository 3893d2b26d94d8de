#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/Records.h"

namespace engine::physics_detail {

namespace {

// The collider behind one side of a manifold; `part` names the piece of a body's shape.
ColliderState* ColliderFor(const btCollisionObject* object, int part) {
  if (ColliderState* c = ColliderOf(object)) return c;
  BodyState* b = BodyOf(object);
  if (!b || b->colliders.empty()) return nullptr;
  if (!b->compound) return b->colliders.front();
  if (part < 0 || part >= static_cast<int>(b->colliders.size())) return nullptr;
  return b->colliders[static_cast<size_t>(part)];
}

Vec3 VelocityOf(const ColliderState* c) { return c->body ? FromBt(c->body->body->getLinearVelocity()) : Vec3(0.0f); }

Rigidbody* OwnerOf(const ColliderState* c) { return c->body ? c->body->owner : nullptr; }

// Whether any component that a report about this collider would reach listens for contacts at all:
// those on its object and on its body's object.
bool Listens(const ColliderState& c) {
  const auto listens = [](const GameObject* go) {
    if (!go) return false;
    for (const auto& comp : go->Components()) {
      if (comp->HearsCollisionEnter() || comp->HearsCollisionStay() || comp->HearsTriggerEnter()) return true;
    }
    return false;
  };
  const GameObject* own = c.owner->gameObject();
  if (listens(own)) return true;
  const GameObject* body = c.body ? c.body->owner->gameObject() : nullptr;
  return body != own && listens(body);
}

// A collider still in the world under the identity the report was made for.
bool Present(const Ref<Collider>& ref, std::uint64_t id) {
  const Collider* c = ref.Get();
  return c && c->State().world && c->State().id == id && c->IsActiveAndEnabled();
}

}  // namespace

// Asked once per collider and step: a body on the track or in a heap is in many touching pairs, and
// no component can come or go while the pairs are read.
bool ContactTracker::Listened(ColliderState& c) const {
  if (c.heardGather != gathers_) {
    c.heardGather = gathers_;
    c.heard = Listens(c);
  }
  return c.heard;
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
  ++gathers_;
  raw_.clear();
  // The lists keep their room from step to step and grow only with the pairs somebody listens to: a
  // crowd whose touching pairs nobody hears never grows them.
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderState* a = ColliderFor(m->getBody0(), first.m_index0);
    ColliderState* b = ColliderFor(m->getBody1(), first.m_index1);
    if (!a || !b || a == b) continue;
    // Most touching pairs (enemies in a crowd, bodies on the track) have nobody listening on either
    // side: no report is built for them at all.
    if (!Listened(*a) && !Listened(*b)) continue;
    const bool swapped = a->id > b->id;
    ColliderState* lo = swapped ? b : a;
    ColliderState* hi = swapped ? a : b;
    raw_.push_back(Raw{Key{lo->id, hi->id}, i, lo, hi, swapped});
  }
  std::sort(raw_.begin(), raw_.end(), [](const Raw& x, const Raw& y) {
    if (x.key != y.key) return x.key < y.key;
    return x.manifold < y.manifold;
  });

  pairs_.clear();
  loPoints_.clear();
  hiPoints_.clear();
  for (const Raw& r : raw_) {
    if (pairs_.empty() || pairs_.back().key != r.key) {
      Pair p;
      p.key = r.key;
      p.trigger = r.lo->trigger || r.hi->trigger;
      p.lo.Reset(r.lo->owner);
      p.hi.Reset(r.hi->owner);
      p.loBody.Reset(OwnerOf(r.lo));
      p.hiBody.Reset(OwnerOf(r.hi));
      p.loVelocity = VelocityOf(r.lo);
      p.hiVelocity = VelocityOf(r.hi);
      p.first = static_cast<std::uint32_t>(loPoints_.size());
      pairs_.push_back(std::move(p));
    }
    Pair& p = pairs_.back();
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(r.manifold);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // The normal on the manifold's second object points toward its first.
      const Vec3 towardFirst = FromBt(pt.m_normalWorldOnB);
      const Vec3 towardLo = r.swapped ? -towardFirst : towardFirst;
      const Vec3 at = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      const float separation = pt.getDistance();
      loPoints_.push_back(ContactPoint{at, towardLo, separation});
      hiPoints_.push_back(ContactPoint{at, -towardLo, separation});
      ++p.count;
    }
  }

  triggerEnters_.clear();
  collisionEnters_.clear();
  stays_.clear();
  size_t before = 0;
  for (std::uint32_t i = 0; i < pairs_.size(); ++i) {
    const Key& key = pairs_[i].key;
    while (before < previous_.size() && previous_[before] < key) ++before;
    const bool lasting = before < previous_.size() && previous_[before] == key;
    if (pairs_[i].trigger) {
      if (!lasting) triggerEnters_.push_back(i);
    } else {
      (lasting ? stays_ : collisionEnters_).push_back(i);
    }
  }
  previous_.clear();
  for (const Pair& p : pairs_) previous_.push_back(p.key);
}

void ContactTracker::Dispatch() {
  for (std::uint32_t i : triggerEnters_) Deliver(pairs_[i], Kind::TriggerEnter);
  for (std::uint32_t i : collisionEnters_) Deliver(pairs_[i], Kind::CollisionEnter);
  for (std::uint32_t i : stays_) Deliver(pairs_[i], Kind::CollisionStay);
  // Each step's reports go out once.
  triggerEnters_.clear();
  collisionEnters_.clear();
  stays_.clear();
}

void ContactTracker::Clear() {
  raw_.clear();
  pairs_.clear();
  loPoints_.clear();
  hiPoints_.clear();
  previous_.clear();
  triggerEnters_.clear();
  collisionEnters_.clear();
  stays_.clear();
}

void ContactTracker::Deliver(const Pair& pair, Kind kind) {
  const auto hears = [kind](const Component& c) {
    switch (kind) {
      case Kind::TriggerEnter:
        return c.HearsTriggerEnter();
      case Kind::CollisionEnter:
        return c.HearsCollisionEnter();
      case Kind::CollisionStay:
        return c.HearsCollisionStay();
    }
    return false;
  };
  for (int side = 0; side < 2; ++side) {
    const bool lo = side == 0;
    const Ref<Collider>& own = lo ? pair.lo : pair.hi;
    const Ref<Collider>& other = lo ? pair.hi : pair.lo;
    const std::uint64_t ownId = lo ? pair.key.lo : pair.key.hi;
    const std::uint64_t otherId = lo ? pair.key.hi : pair.key.lo;
    if (!Present(own, ownId) || !Present(other, otherId)) return;

    GameObject* receivers[2] = {own->gameObject(), nullptr};
    if (const Rigidbody* body = (lo ? pair.loBody : pair.hiBody).Get()) {
      if (body->gameObject() != receivers[0]) receivers[1] = body->gameObject();
    }
    // Most objects have nobody listening for contacts: then there is no report to make.
    bool anyone = false;
    for (GameObject* go : receivers) {
      if (!go) continue;
      for (const auto& c : go->Components()) anyone = anyone || hears(*c);
    }
    if (!anyone) continue;

    Collision collision;
    collision.collider = other;
    collision.gameObject.Reset(other->gameObject());
    collision.rigidbody = lo ? pair.hiBody : pair.loBody;
    collision.ownCollider = own;
    collision.relativeVelocity = lo ? pair.loVelocity - pair.hiVelocity : pair.hiVelocity - pair.loVelocity;
    const std::vector<ContactPoint>& points = lo ? loPoints_ : hiPoints_;
    collision.contacts = std::span<const ContactPoint>(points.data() + pair.first, pair.count);

    for (GameObject* go : receivers) {
      if (!go) continue;
      const auto& components = go->Components();
      for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!hears(c)) continue;
        // A callback may disable or destroy either side, or this very receiver.
        if (!Present(own, ownId) || !Present(other, otherId)) return;
        if (!c.IsActiveAndEnabled()) continue;
        switch (kind) {
          case Kind::TriggerEnter:
            c.OnTriggerEnter(*other.Get());
            break;
          case Kind::CollisionEnter:
            c.OnCollisionEnter(collision);
            break;
          case Kind::CollisionStay:
            c.OnCollisionStay(collision);
            break;
        }
      }
    }
  }
}

}  // namespace engine::physics_detail
