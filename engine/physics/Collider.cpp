/*
 * Connects a collider to the physics world and answers geometric questions about its volume.
 * Enabling registers its state with the PhysicsWorld, and later changes are marked there so the
 * world can take them up. WorldBounds and ClosestPoint do not ask that world: both read the
 * object's current transform through Place and compute from the scaled shape, so they do not
 * depend on the collider being registered.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// The volume in world space: a frame (position, rotation) and the scaled measures of the shape.
struct Placed {
  // The centre of the volume, with the collider's offset already added, not the object's origin.
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  ColliderShape shape;
};

Placed Place(const Collider& c) {
  const Transform& t = c.gameObject()->transform();
  Placed p{t.Position(), t.Rotation(), glm::abs(t.LossyScale()), c.Shape()};
  // The offset uses the signed scale while the measures use its absolute value: an offset of 1 on
  // X under a scale of -2 moves the centre to -2, yet the volume keeps a positive size.
  p.position += p.rotation * (c.Center() * t.LossyScale());
  return p;
}

// The capsule's segment end points and radius in world space.
void CapsuleSegment(const Placed& p, Vec3& a, Vec3& b, float& radius) {
  const int axis = std::clamp(p.shape.direction, 0, 2);
  // The two axes across the capsule set the radius, the larger scale winning. Radius 0.5, height
  // 2, direction 1 and scale (1, 3, 2) give radius 1 and half = 2 * 3 * 0.5 - 1 = 2, so the full
  // length is 6.
  radius = p.shape.radius * std::max(p.scale[(axis + 1) % 3], p.scale[(axis + 2) % 3]);
  const float half = std::max(0.0f, p.shape.height * p.scale[axis] * 0.5f - radius);
  Vec3 dir(0.0f);
  dir[axis] = 1.0f;
  dir = p.rotation * dir;
  a = p.position - dir * half;
  b = p.position + dir * half;
}

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& q) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A capsule shortened to a sphere has both ends at one point; this avoids dividing by zero.
  if (len2 <= 0.0f) return a;
  return a + ab * glm::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f);
}

}  // namespace

Collider::Collider() : state_(std::make_unique<physics_detail::ColliderState>(*this)) {}

Collider::~Collider() = default;

void Collider::OnEnable() { engine().GetSystem<PhysicsWorld>().State().Register(*state_); }

void Collider::OnDisable() {
  // Goes through the world held in the state, since GetSystem would make a physics world if there
  // were none yet.
  if (state_->world) state_->world->Unregister(*state_);
}

void Collider::IsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // The geometry is the same, so shapeDirty is left alone.
  if (state_->world) state_->world->MarkStructure();
}

void Collider::Center(const Vec3& c) {
  if (!physics_detail::IsFinite(c)) {
    Log::Warning("Collider: the centre is not a finite vector; it is unchanged", this);
    return;
  }
  center_ = c;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  // Set even without a world, so a change made while unregistered stays recorded in the state.
  state_->shapeDirty = true;
  if (state_->world) state_->world->MarkStructure();
}

bool Collider::RefuseSize(float value, const char* what) const {
  if (std::isfinite(value) && value >= 0.0f) return false;
  Log::Warning(std::string(TypeName()) + ": " + what + " " + std::to_string(value) +
                   " is not a finite number of at least 0; it is unchanged",
               this);
  return true;
}

Rigidbody* Collider::AttachedRigidbody() const { return state_->world && state_->body ? state_->body->owner : nullptr; }

Bounds Collider::WorldBounds() const {
  const Placed p = Place(*this);
  // This empty box at the centre is also the answer for a hull without points.
  Bounds b{p.position, p.position};
  switch (p.shape.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 half = glm::abs(p.shape.size) * p.scale * 0.5f;
      const glm::mat3 r = glm::mat3_cast(p.rotation);
      // The columns of r are the box's axes in world space, and the absolute sum gives its reach
      // along each world axis: half sizes (2, 1, 1) turned 90 degrees about Z give (1, 2, 1).
      const Vec3 extent = glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
      b = Bounds{p.position - extent, p.position + extent};
      break;
    }
    case ColliderShape::Kind::Sphere: {
      const float radius = p.shape.radius * std::max({p.scale.x, p.scale.y, p.scale.z});
      b = Bounds{p.position - Vec3(radius), p.position + Vec3(radius)};
      break;
    }
    case ColliderShape::Kind::Capsule: {
      Vec3 a, c;
      float radius = 0.0f;
      CapsuleSegment(p, a, c, radius);
      b = Bounds{glm::min(a, c) - Vec3(radius), glm::max(a, c) + Vec3(radius)};
      break;
    }
    case ColliderShape::Kind::ConvexHull: {
      // The box starts from the first point, not the centre, because a hull's points may all lie
      // to one side of the centre.
      bool first = true;
      for (const Vec3& local : p.shape.points) {
        const Vec3 w = p.position + p.rotation * (local * p.scale);
        if (first) {
          b = Bounds{w, w};
          first = false;
        } else {
          b.Encapsulate(w);
        }
      }
      break;
    }
  }
  return b;
}

Vec3 Collider::ClosestPoint(const Vec3& q) const {
  const Placed p = Place(*this);
  switch (p.shape.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 half = glm::abs(p.shape.size) * p.scale * 0.5f;
      const Vec3 local = glm::inverse(p.rotation) * (q - p.position);
      // Clamped in the box's own frame, then turned back: with half sizes of 1, local (3, 0.5, 0)
      // becomes (1, 0.5, 0), and a point inside comes back unchanged apart from rounding.
      return p.position + p.rotation * glm::clamp(local, -half, half);
    }
    case ColliderShape::Kind::Sphere: {
      const float radius = p.shape.radius * std::max({p.scale.x, p.scale.y, p.scale.z});
      const Vec3 d = q - p.position;
      const float len = glm::length(d);
      // With a radius of at least 0, a point at the centre takes the first branch, so len is not 0
      // in the division.
      return len <= radius ? q : p.position + d * (radius / len);
    }
    case ColliderShape::Kind::Capsule: {
      Vec3 a, b;
      float radius = 0.0f;
      CapsuleSegment(p, a, b, radius);
      // From here the capsule is treated as a sphere around the nearest point of its axis.
      const Vec3 axisPoint = ClosestOnSegment(a, b, q);
      const Vec3 d = q - axisPoint;
      const float len = glm::length(d);
      return len <= radius ? q : axisPoint + d * (radius / len);
    }
    case ColliderShape::Kind::ConvexHull: {
      if (p.shape.points.empty()) return p.position;
      std::vector<btVector3> points;
      points.reserve(p.shape.points.size());
      for (const Vec3& v : p.shape.points) points.push_back(ToBt(v * p.scale));
      // The shape keeps a pointer to the points instead of copying them, so the vector must
      // outlive it. They are already scaled, hence the scaling of 1.
      btConvexPointCloudShape hull(points.data(), static_cast<int>(points.size()), btVector3(1, 1, 1), false);
      hull.setMargin(0);
      // A sphere of radius 0 stands for the point q.
      btSphereShape probe(0);
      btGjkEpaSolver2::sResults result;
      const btTransform hullPlacement = physics_detail::MakeTransform(p.position, p.rotation);
      const btTransform probePlacement(btQuaternion::getIdentity(), ToBt(q));
      if (!btGjkEpaSolver2::Distance(&hull, hullPlacement, &probe, probePlacement, btVector3(1, 0, 0), result)) {
        return q;  // inside
      }
      // The witness on the first shape passed, the hull, already in world space.
      return FromBt(result.witnesses[0]);
    }
  }
  return q;
}

}  // namespace engine
