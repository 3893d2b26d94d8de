#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/ConstraintSolver.h"
#include "engine/physics/internal/ContactIslands.h"
#include "engine/physics/internal/IslandSolver.h"

namespace engine::physics_detail {

struct BodyState;

// Bullet's discrete world, with its own step (look-ahead and all).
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

 private:
  void ReserveAhead();
  static void UpdateStockActivation(btRigidBody& body, btScalar timeStep);
  static void MarkSeen(btRigidBody& body, BodyState& state);

  ConstraintSolver* solver_;  // null for another solver
  int manifoldPool_ = 0;      // manifolds the dispatcher holds without a heap allocation
  ContactIslands islands_;
  IslandSolver islandSolver_;
};

}  // namespace engine::physics_detail
