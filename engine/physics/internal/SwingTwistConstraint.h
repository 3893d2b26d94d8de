#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// The simulation side of a SwingTwistJoint: a ball socket whose second body may swing its frame's
// first axis within an elliptic cone (half angles about the first frame's second and third axes) and
// twist about it within a symmetric range, relative to how the two frames stood when it was made.
//
// Built for the many light limbs of ragdolls, it asks the solver for as few rows as it needs: three
// for the socket always, one for the swing and one for the twist only while that limit is reached or
// would be within the coming step. Swing and twist come from one decomposition of the relative turn
// (no Euler angles, no motors or springs). The socket's rows are chosen so that solving one does not
// undo another (conjugate under the two bodies' masses and inertias), and the limit rows so that they
// do not undo the socket: a joint alone is solved exactly in one pass, and a chain of them needs far
// fewer passes than one with rows along the world's axes.
ATTRIBUTE_ALIGNED16(class) SwingTwistConstraint : public btTypedConstraint {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();

  // Its kind among the constraints (getConstraintType): past every kind of Bullet's own.
  static constexpr btTypedConstraintType kType = MAX_CONSTRAINT_TYPE;

  // The frames are in the bodies' own (centre of mass) spaces; the socket is at their origins.
  SwingTwistConstraint(btRigidBody & a, btRigidBody & b, const btTransform& frameA, const btTransform& frameB);
  const btTransform& FrameA() const { return frameA_; }
  const btTransform& FrameB() const { return frameB_; }

  // Radians: the swings within [0, pi/2), the twist within [0, pi] (pi leaves it free). A limit of 0
  // holds within a hundredth of a radian.
  void Limits(btScalar swing1, btScalar swing2, btScalar twist);

  // Before a step (ahead of the solver): gives both bodies again the impulse the socket passed
  // between them in the last step, so that a joint under a lasting load (a limb lying in a heap, one
  // hanging) starts the solver near its answer rather than from nothing. The solver takes back
  // whatever part is no longer needed. Nothing is given while either body sleeps, nor after a step
  // in which a limit held.
  void WarmStart();

  void getInfo1(btConstraintInfo1 * info) override;
  void getInfo2(btConstraintInfo2 * info) override;
  // BT_CONSTRAINT_ERP and BT_CONSTRAINT_STOP_ERP set the part of the gap at the socket and past a
  // limit that is closed in one step (0.9 unless set), BT_CONSTRAINT_CFM and BT_CONSTRAINT_STOP_CFM
  // the CFM of every row (0 unless set); the axis is ignored, one value serves all rows.
  void setParam(int num, btScalar value, int axis = -1) override;
  btScalar getParam(int num, int axis = -1) const override;

 private:
  // Where the two frames stand now, and which limits need a row this step.
  void Measure();

  btTransform frameA_;
  btTransform frameB_;
  btScalar swing1_ = 0.0f;
  btScalar swing2_ = 0.0f;
  btScalar twist_ = 0.0f;
  btScalar erp_ = 0.9f;
  btScalar cfm_ = 0.0f;
  btScalar step_ = 0.02f;     // the last step's length: how far ahead a limit is looked for
  btJointFeedback feedback_;  // what the solver's rows passed on to the bodies in the last step

  // Measured by getInfo1 for the getInfo2 of the same step.
  btVector3 pivotA_;
  btVector3 pivotB_;
  // The rate of the swing's (twist's) excess is this vector dotted with B's angular velocity less A's.
  btVector3 swingRate_;
  btVector3 twistRate_;
  btScalar swingExcess_ = 0.0f;  // radians past the limit; negative within it
  btScalar twistExcess_ = 0.0f;
  bool swingRow_ = false;
  bool twistRow_ = false;  // the twist's limit is reached or would be within the step (no warm start)
  // A second twist row, for the other side of the range, while within reach of it: in a chain a spin
  // reaches a joint only through the solve, after the rows are chosen, and may take it either way.
  bool otherTwistRow_ = false;
  bool twistHeld_ = false;  // the limit was reached or about to be: the socket's impulse is not given again
  btVector3 otherTwistRate_;
  btScalar otherTwistExcess_ = 0.0f;
};

}  // namespace engine::physics_detail
