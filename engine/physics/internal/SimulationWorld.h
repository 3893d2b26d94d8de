#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Bullet's discrete world with one pass made conditional: predictive contacts are looked for only
// when some body sweeps ahead (has a motion threshold for continuous collision). The stock pass
// works out every moving body's next placement first and throws it away when none does, which is
// the case for every body the engine makes.
class SimulationWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
      }
    }
    releasePredictiveContacts();
  }
};

}  // namespace engine::physics_detail
