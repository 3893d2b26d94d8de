/*
 * Stores the local placement and works out the world placement on demand. Setters write local
 * values, world setters after converting them into the parent's space, and then call Touch, which
 * raises the version and marks the cached world placement of this node and its descendants stale.
 * World getters refresh a stale cache from the parent's, climbing as far up as needed. SetParent
 * keeps the parent pointer and the parent's child list in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"

namespace engine {

#ifdef SWINGRUN_ASSERTS
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// Every placement a node is given goes through Touch(): nothing that is not a number gets in.
void Transform::CheckFinite() const {
  ENGINE_ASSERT(Finite(localPosition_), "a position that is not a finite number written into a Transform");
  ENGINE_ASSERT(Finite(localRotation_), "a rotation that is not a finite number written into a Transform");
  ENGINE_ASSERT(Finite(localScale_), "a scale that is not a finite number written into a Transform");
}
#else
void Transform::CheckFinite() const {}
#endif

void Transform::LocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
}

void Transform::LocalRotation(const Quat& q) {
  // Unit length keeps the rotation from adding scale to the matrix: (2, 0, 0, 0) is stored as (1,
  // 0, 0, 0).
  localRotation_ = glm::normalize(q);
  Touch();
}

void Transform::LocalPlacement(const Vec3& p, const Quat& q) {
  // Normalized before comparing, since the stored rotation is normalized too. The comparison is
  // exact, with no tolerance.
  const Quat rotation = glm::normalize(q);
  if (p == localPosition_ && rotation == localRotation_) return;
  localPosition_ = p;
  localRotation_ = rotation;
  Touch();
}

void Transform::LocalScale(const Vec3& s) {
  localScale_ = s;
  Touch();
}

void Transform::Refresh() const {
  // Translation * rotation * scale, put together directly: the same numbers as multiplying the three
  // matrices out, without two full matrix products.
  Mat4 local = glm::mat4_cast(localRotation_);
  // Scaling the columns of the rotation matrix applies scale first, then rotation: with scale (2,
  // 1, 1) the local point (1, 0, 0) lands two units along the rotated x axis from the position.
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = Vec4(localPosition_, 1.0f);
  if (parent_) {
    const WorldCache& p = parent_->World();
    // Lets the parent's Invalidate go down to its children. Without it this cache would stay valid
    // after the parent moved.
    parent_->childCached_ = true;
    cache_.matrix = p.matrix * local;
    cache_.rotation = glm::normalize(p.rotation * localRotation_);
    // Multiplied axis by axis without regard to rotation, so under a rotated, unevenly scaled
    // parent it is only an approximation.
    cache_.scale = p.scale * localScale_;
  } else {
    cache_.matrix = local;
    cache_.rotation = localRotation_;
    cache_.scale = localScale_;
  }
  cacheValid_ = true;
  inverseValid_ = false;
}

const Mat4& Transform::WorldToLocal() const {
  // Called first so that a stale matrix is worked out anew before it is inverted; the inverse is
  // then kept until the next change.
  const WorldCache& w = World();
  if (!inverseValid_) {
    cache_.inverse = glm::inverse(w.matrix);
    inverseValid_ = true;
  }
  return cache_.inverse;
}

Vec3 Transform::Position() const {
  // Needs just the parent's matrix, so reading a position leaves this node's own cache as it is.
  return parent_ ? Vec3(parent_->LocalToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::Position(const Vec3& p) {
  // Under an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) is stored as (2,
  // 0, 0).
  localPosition_ = parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)) : p;
  Touch();
}

Quat Transform::Rotation() const { return World().rotation; }

void Transform::Rotation(const Quat& q) {
  // Refresh computes parent * local, so the parent's inverse goes on the left.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q);
  Touch();
}

Vec3 Transform::LossyScale() const { return World().scale; }

// Same result as the two setters, with one Touch, so the version grows by one instead of two.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)) : p;
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q);
  Touch();
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
  const Vec3 dir = worldPoint - Position();
  // Points this close give no usable direction; the rotation stays as it was.
  if (glm::length(dir) < 1e-6f) return;
  Rotation(LookRotation(dir, up));
}

bool Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return true;
  // A loop in the tree would keep Root() and Refresh() from ever ending.
  if (parent && (parent == this || parent->IsChildOf(*this))) return false;
  // Read while the old parent is still linked; afterwards these getters would answer for the new
  // one.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    Position(worldPos);
    Rotation(worldRot);
    // Undoes the product in Refresh: world scale 6 under a parent scale of 2 gives 3. An axis
    // where the parent's scale is 0 takes the world value instead of dividing.
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1.0f);
    localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  // Covers the scale written directly above, and the case without keepWorld, where the local
  // values stay but the world placement changes with the parent.
  Touch();
  // Comes last, so the owner sees the finished links and placement.
  owner_->OnParentChanged();
  return true;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Takes one name per level among direct children. For "Arm/Hand" it finds "Arm", drops four
// characters and looks for "Hand" below it. The first child with a matching name is taken, without
// trying a later namesake if the rest fails; an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->Name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

// A root answers 0, the same as a first child.
int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

}  // namespace engine
