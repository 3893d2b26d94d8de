#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Bullet's discrete world with the look-ahead work made conditional. Each step the stock world works
// out every moving body's next placement ahead of the solver, to widen its box by the sweep and to
// look for predictive contacts; both serve only bodies that sweep ahead (have a motion threshold for
// continuous collision), and no body the engine makes does. While none does, the boxes are the
// bodies' own and the look-ahead is skipped; the placements after the step are worked out by the
// solver's integration as always.
class SimulationWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    sweeping_ = AnyBodySweeps();
    getDispatchInfo().m_useContinuous = sweeping_;
    if (sweeping_) {
      btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
      return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isStaticOrKinematicObject()) body->applyDamping(timeStep);
    }
  }

  void createPredictiveContacts(btScalar timeStep) override {
    if (sweeping_) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
    releasePredictiveContacts();
  }

 private:
  bool AnyBodySweeps() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) return true;
    }
    return false;
  }

  bool sweeping_ = false;
};

}  // namespace engine::physics_detail
