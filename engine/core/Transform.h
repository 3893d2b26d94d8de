#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Placement of a scene object: local position, rotation and scale relative to its parent, with
// world getters and setters. Children are owned by the scene object tree, never by the transform.
//
// What setting a placement reads and writes (the local placement, the version, whether the world
// placement is worked out, the parent) shares one cache line: a crowd's limbs are set every frame.
class alignas(64) Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local placement.
  const Vec3& LocalPosition() const { return localPosition_; }
  void LocalPosition(const Vec3& p);
  const Quat& LocalRotation() const { return localRotation_; }
  void LocalRotation(const Quat& q);
  const Vec3& LocalScale() const { return localScale_; }
  void LocalScale(const Vec3& s);
  // Both at once, as LocalPosition(p) then LocalRotation(q) would set them; when both are already so,
  // nothing changes (the version stays).
  void LocalPlacement(const Vec3& p, const Quat& q);
  Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
  void LocalEulerAngles(const Vec3& degrees) { LocalRotation(EulerToQuat(degrees)); }

  // World placement.
  Vec3 Position() const;
  void Position(const Vec3& p);
  Quat Rotation() const;
  void Rotation(const Quat& q);
  Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
  void EulerAngles(const Vec3& degrees) { Rotation(EulerToQuat(degrees)); }
  Vec3 LossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }

  const Mat4& LocalToWorld() const { return World().matrix; }
  const Mat4& WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

  void Translate(const Vec3& worldDelta) { Position(Position() + worldDelta); }
  // Rotates by Euler degrees about the object's own axes.
  void Rotate(const Vec3& degrees) { LocalRotation(localRotation_ * EulerToQuat(degrees)); }
  void LookAt(const Vec3& worldPoint, const Vec3& up = kUp);

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  // Reparents; with keepWorld the world placement stays as it was. A null parent makes it a root.
  // Refuses (and returns false) a parent that is this transform or one of its descendants.
  bool SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Finds a descendant by a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform& Root();
  bool IsChildOf(const Transform& other) const;
  int SiblingIndex() const;

  // Grows whenever this transform's own placement is set; lets systems notice moves cheaply.
  unsigned Version() const { return version_; }

 private:
  friend class GameObject;
  friend class Engine;

  // The world placement, worked out from the parents' on first use after a change. A transform whose
  // cache is stale has stale descendants too, so marking a subtree stops at the first stale node.
  struct WorldCache {
    Mat4 matrix{1.0f};
    Mat4 inverse{1.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
  };

  void Touch() {
#ifdef SWINGRUN_ASSERTS
    CheckFinite();
#endif
    ++version_;
    Invalidate();
  }
  void CheckFinite() const;  // asserts that position, rotation and scale are finite numbers
  void Invalidate() {
    if (!cacheValid_) return;
    cacheValid_ = false;
    inverseValid_ = false;
    if (!childCached_) return;  // no child has worked out its world placement since: none to mark
    childCached_ = false;
    for (Transform* c : children_) c->Invalidate();
  }
  const WorldCache& World() const {
    if (!cacheValid_) Refresh();
    return cache_;
  }
  void Refresh() const;

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  unsigned version_ = 0;
  mutable bool cacheValid_ = false;
  mutable bool inverseValid_ = false;
  mutable bool childCached_ = false;  // a child may have a valid cache (set when one works it out)
  Transform* parent_ = nullptr;
  GameObject* owner_;
  std::vector<Transform*> children_;
  mutable WorldCache cache_;
};

}  // namespace engine
