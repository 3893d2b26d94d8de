#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/ConstraintSolver.h"
#include "engine/physics/internal/ContactIslands.h"
#include "engine/physics/internal/IslandSolver.h"

namespace engine::physics_detail {

struct BodyState;

// Bullet's discrete world with the look-ahead work made conditional. Each step the stock world works
// out every moving body's next placement ahead of the solver, to widen its box by the sweep and to
// look for predictive contacts; both serve only bodies that sweep ahead (have a motion threshold for
// continuous collision), and no body the engine makes does. While none does, the boxes are the
// bodies' own and the look-ahead is skipped; the placements after the step are worked out by the
// solver's integration as always.
//
// Islands are joined by touch and sleep and wake as a whole (ContactIslands); they are solved
// without point-less manifolds (IslandSolver). A body of the engine's (one with a BodyState) also counts as still once
// it has stayed in place for a moment, however it trembles there (see updateActivationState).
class SimulationWorld : public btDiscreteDynamicsWorld {
 public:
  // The solver's arrays are sized ahead when it is the engine's ConstraintSolver.
  SimulationWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);
  ~SimulationWorld() override;
  SimulationWorld(const SimulationWorld&) = delete;
  SimulationWorld& operator=(const SimulationWorld&) = delete;

 protected:
  void calculateSimulationIslands() override;
  void solveConstraints(btContactSolverInfo& info) override;
  void updateActivationState(btScalar timeStep) override;

  void predictUnconstraintMotion(btScalar timeStep) override {
    sweeping_ = AnyBodySweeps();
    getDispatchInfo().m_useContinuous = sweeping_;
    if (sweeping_) {
      btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
      return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isStaticOrKinematicObject()) ApplyDamping(*body, timeStep);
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
  void ReserveAhead();
  static void UpdateStockActivation(btRigidBody& body, btScalar timeStep);
  static void MarkSeen(btRigidBody& body, BodyState& state);

  bool AnyBodySweeps() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) return true;
    }
    return false;
  }

  // What btRigidBody::applyDamping does (the engine never turns on Bullet's additional damping),
  // with the power worked out once per damping value and step length instead of twice per body.
  void ApplyDamping(btRigidBody& body, btScalar timeStep) {
    const btScalar linear = DampingFactor(body.getLinearDamping(), timeStep);
    const btScalar angular = DampingFactor(body.getAngularDamping(), timeStep);
    if (linear != btScalar(1)) body.setLinearVelocity(body.getLinearVelocity() * linear);
    if (angular != btScalar(1)) body.setAngularVelocity(body.getAngularVelocity() * angular);
  }

  btScalar DampingFactor(btScalar damping, btScalar timeStep) {
    for (const Factor& f : factors_) {
      if (f.damping == damping && f.timeStep == timeStep) return f.factor;
    }
    const Factor f{damping, timeStep, btPow(btScalar(1) - damping, timeStep)};
    factors_[next_] = f;
    next_ = (next_ + 1) % kFactors;
    return f.factor;
  }

  struct Factor {
    btScalar damping = -1;  // no body's: dampings lie in [0, 1]
    btScalar timeStep = 0;
    btScalar factor = 1;
  };
  static constexpr int kFactors = 4;
  Factor factors_[kFactors];
  int next_ = 0;
  bool sweeping_ = false;
  ConstraintSolver* solver_;  // null for another solver
  int manifoldPool_ = 0;      // manifolds the dispatcher holds without a heap allocation
  ContactIslands islands_;
  IslandSolver islandSolver_;
};

}  // namespace engine::physics_detail
