#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with round caps along one of the object's axes.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void Radius(float radius);
  // Full length, caps included; a height below twice the radius makes a sphere.
  float Height() const { return height_; }
  void Height(float height);
  // 0 = X, 1 = Y, 2 = Z.
  int Direction() const { return direction_; }
  void Direction(int axis);

  ColliderShape Shape() const override;
  const char* TypeName() const override { return "CapsuleCollider"; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
