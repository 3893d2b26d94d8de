#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  // Full size along the object's own axes.
  const Vec3& Size() const { return size_; }
  void Size(const Vec3& size);

  ColliderShape Shape() const override;
  const char* TypeName() const override { return "BoxCollider"; }

 private:
  Vec3 size_{1.0f};
};

}  // namespace engine
