#include "engine/physics/internal/SimulationWorld.h"

#include <LinearMath/btPoolAllocator.h>

#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/Records.h"

namespace engine::physics_detail {

namespace {

// A body that stays within this distance and turn of where it was for kRestSeconds is still, even
// while it trembles there faster than its sleeping thresholds (light limbs wedged in a heap do).
constexpr btScalar kRestDistance = btScalar(0.01);
constexpr btScalar kRestTurn = btScalar(0.052);  // radians, three degrees
constexpr btScalar kRestSeconds = btScalar(0.5);
// Far below any step: added to a zeroed sleeping clock, it never brings a body nearer to sleep.
constexpr btScalar kWakeMark = btScalar(1e-6);

bool ConstraintBefore(const btTypedConstraint* a, const btTypedConstraint* b) {
  return IslandSolver::IslandOf(*a) < IslandSolver::IslandOf(*b);
}

}  // namespace

SimulationWorld::SimulationWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                 btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      solver_(dynamic_cast<ConstraintSolver*>(solver)) {
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  m_islandManager = &islands_;
  m_ownsIslandManager = false;
  if (const btPoolAllocator* pool = configuration->getPersistentManifoldPool()) manifoldPool_ = pool->getMaxCount();
}

SimulationWorld::~SimulationWorld() { m_islandManager = nullptr; }

void SimulationWorld::calculateSimulationIslands() {
  // Only enabled joints: a switched-off one joins nothing, has nothing to solve and would raise its
  // island's passes.
  if (m_sortedConstraints.capacity() < m_constraints.size()) m_sortedConstraints.reserve(m_constraints.size());
  m_sortedConstraints.resize(0);
  for (int i = 0; i < m_constraints.size(); ++i) {
    if (m_constraints[i]->isEnabled()) m_sortedConstraints.push_back(m_constraints[i]);
  }
  islands_.Join(*this, *getDispatcher(), m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr,
                m_sortedConstraints.size());
  // Predictive contacts (only while a body sweeps ahead) join their bodies as Bullet's world does.
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    const btCollisionObject* a = m_predictiveManifolds[i]->getBody0();
    const btCollisionObject* b = m_predictiveManifolds[i]->getBody1();
    if (!a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject())
      islands_.getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
  }
  islands_.storeIslandActivationState(this);
}

void SimulationWorld::solveConstraints(btContactSolverInfo& info) {
  ReserveAhead();
  m_sortedConstraints.quickSort(ConstraintBefore);
  btDispatcher* dispatcher = getDispatcher();
  islandSolver_.Begin(info, *m_constraintSolver, *dispatcher,
                      m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr, m_sortedConstraints.size());
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), dispatcher->getNumManifolds());
  islands_.BuildAndProcess(*dispatcher, *this, islandSolver_);
  islandSolver_.End();
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

// The lists of a step are made large enough for every body, joint and pooled manifold of the world,
// and the solver's rows for an allowance of contact points per awake body (see ConstraintSolver), so
// that a crowd whose contacts climb step by step does not grow them; they grow only as the world does.
void SimulationWorld::ReserveAhead() {
  const int objects = getNumCollisionObjects();
  const int joints = m_constraints.size();
  islands_.Reserve(objects, manifoldPool_);
  islandSolver_.Reserve(objects, manifoldPool_, joints);
  if (!solver_) return;
  int awake = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    const btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive() && !body->isStaticOrKinematicObject()) ++awake;
  }
  solver_->Reserve(objects, awake, manifoldPool_, m_sortedConstraints.size());
}

// Bullet's rule (a body slower than its thresholds for gDeactivationTime wants to sleep; an island
// sleeps once every body in it wants to), with a second way for the engine's bodies to be still:
// staying in place. Such a body wants to sleep only while one of the two holds.
void SimulationWorld::updateActivationState(btScalar timeStep) {
  const bool sleeping = !gDisableDeactivation && gDeactivationTime != btScalar(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    BodyState* state = BodyOf(body);
    const int activation = body->getActivationState();
    if (!state || body->isStaticOrKinematicObject() || !sleeping || activation == DISABLE_DEACTIVATION ||
        activation == ISLAND_SLEEPING) {
      UpdateStockActivation(*body, timeStep);
      if (state) MarkSeen(*body, *state);
      continue;
    }
    // Woken from outside since the last step (a push, a placement, an island woken by a touch): it
    // starts to rest again from where it is now.
    if (body->getDeactivationTime() != state->seenDeactivationTime) state->restTime = -1;
    body->updateDeactivation(timeStep);
    const btTransform& now = body->getWorldTransform();
    const btQuaternion turn = now.getRotation() * state->restPlacement.getRotation().inverse();
    const bool inPlace = state->restTime >= 0 &&
                         now.getOrigin().distance2(state->restPlacement.getOrigin()) <= kRestDistance * kRestDistance &&
                         btFabs(turn.getAngleShortestPath()) <= kRestTurn;
    if (inPlace) {
      state->restTime += timeStep;
    } else {
      state->restPlacement = now;
      state->restTime = 0;
    }
    const bool wants = body->getDeactivationTime() > gDeactivationTime || state->restTime >= kRestSeconds;
    body->setActivationState(wants ? WANTS_DEACTIVATION : ACTIVE_TAG);
    MarkSeen(*body, *state);
  }
}

// Bullet's sleeping clock is set to zero by every wake (activate, an island woken by a touch) and by
// a fast step; a clock left at zero is moved off it by a hair, so that the next wake shows.
void SimulationWorld::MarkSeen(btRigidBody& body, BodyState& state) {
  if (body.getDeactivationTime() == btScalar(0)) body.setDeactivationTime(kWakeMark);
  state.seenDeactivationTime = body.getDeactivationTime();
}

// What btDiscreteDynamicsWorld::updateActivationState does for one body.
void SimulationWorld::UpdateStockActivation(btRigidBody& body, btScalar timeStep) {
  body.updateDeactivation(timeStep);
  if (!body.wantsSleeping()) {
    if (body.getActivationState() != DISABLE_DEACTIVATION) body.setActivationState(ACTIVE_TAG);
    return;
  }
  if (body.isStaticOrKinematicObject()) {
    body.setActivationState(ISLAND_SLEEPING);
    return;
  }
  if (body.getActivationState() == ACTIVE_TAG) body.setActivationState(WANTS_DEACTIVATION);
  if (body.getActivationState() == ISLAND_SLEEPING) {
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
  }
}

}  // namespace engine::physics_detail
