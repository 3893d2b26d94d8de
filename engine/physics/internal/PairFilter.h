#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {
class LayerTable;
}

namespace engine::physics_detail {

// Decides which pairs of simulation objects may meet at all: the layer table both ways, never two
// parts of one body, never two bodies of one group, never two static colliders, and a solid pair needs a body that is
// not kinematic.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerTable& layers) : layers_(&layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const LayerTable* layers_;
};

}  // namespace engine::physics_detail
