/*
 * A ball-shaped collider: its radius starts at 0.5, and a new one is stored only if not refused.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void Radius(float radius);

  ColliderShape Shape() const override;
  const char* TypeName() const override { return "SphereCollider"; }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
