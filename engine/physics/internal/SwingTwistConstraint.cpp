#include "engine/physics/internal/SwingTwistConstraint.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// The narrowest limit held: a swing or twist of 0 holds within this.
constexpr btScalar kNarrowest = 0.01f;
// A limit row is made once the limit is this close (radians), so that a limb resting against it keeps
// its row from step to step.
constexpr btScalar kSlop = 0.01f;
// A twist limit this near (radians) has its row whatever the joint's own motion.
constexpr btScalar kTwistReach = 0.35f;
// The part of the last step's socket impulse given again before the next.
constexpr btScalar kWarmStart = 0.85f;

bool Sleeping(const btRigidBody& b) { return !b.isStaticOrKinematicObject() && !b.isActive(); }

void Clear(btJointFeedback& f) {
  f.m_appliedForceBodyA.setZero();
  f.m_appliedTorqueBodyA.setZero();
  f.m_appliedForceBodyB.setZero();
  f.m_appliedTorqueBodyB.setZero();
}

// What a turn of a body about its centre does to a point at r from it, weighted by the inverse inertia:
// r^T M r written with r's cross-product matrix (d . (result e) = (r x d) . M (r x e)).
btMatrix3x3 AtLever(const btVector3& r, const btMatrix3x3& m) {
  const btVector3 cx(0.0f, r.z(), -r.y());  // r x (1, 0, 0)
  const btVector3 cy(-r.z(), 0.0f, r.x());  // r x (0, 1, 0)
  const btVector3 cz(r.y(), -r.x(), 0.0f);  // r x (0, 0, 1)
  const btVector3 mx = m * cx;
  const btVector3 my = m * cy;
  const btVector3 mz = m * cz;
  const btScalar xy = cx.dot(my);
  const btScalar xz = cx.dot(mz);
  const btScalar yz = cy.dot(mz);
  return btMatrix3x3(cx.dot(mx), xy, xz, xy, cy.dot(my), yz, xz, yz, cz.dot(mz));
}

void WriteRow(btTypedConstraint::btConstraintInfo2* info, int row, const btVector3& linA, const btVector3& angA,
              const btVector3& linB, const btVector3& angB, btScalar target, btScalar lower, btScalar upper,
              btScalar cfm) {
  const int at = row * info->rowskip;
  for (int e = 0; e < 3; ++e) {
    info->m_J1linearAxis[at + e] = linA[e];
    info->m_J1angularAxis[at + e] = angA[e];
    info->m_J2linearAxis[at + e] = linB[e];
    info->m_J2angularAxis[at + e] = angB[e];
  }
  info->m_constraintError[at] = target;
  info->cfm[at] = cfm;
  info->m_lowerLimit[at] = lower;
  info->m_upperLimit[at] = upper;
}

}  // namespace

SwingTwistConstraint::SwingTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                           const btTransform& frameB)
    : btTypedConstraint(kType, a, b), frameA_(frameA), frameB_(frameB) {
  Clear(feedback_);
  setJointFeedback(&feedback_);
}

void SwingTwistConstraint::Limits(btScalar swing1, btScalar swing2, btScalar twist) {
  swing1_ = swing1;
  swing2_ = swing2;
  twist_ = twist;
}

void SwingTwistConstraint::WarmStart() {
  // The rows' linear parts: the socket's impulse (the limit rows were made to carry a share of it).
  const btVector3 onA = feedback_.m_appliedForceBodyA * (step_ * kWarmStart);
  const btVector3 onB = feedback_.m_appliedForceBodyB * (step_ * kWarmStart);
  // A joint the solver leaves out this step (asleep) starts from nothing once it wakes. So does one
  // that was held at a limit: the socket's impulse then answered the limit's, which is not given
  // again (the solver could not take back a part of it that is no longer needed).
  Clear(feedback_);
  if (!isEnabled() || swingRow_ || twistHeld_ || Sleeping(m_rbA) || Sleeping(m_rbB)) return;
  m_rbA.applyImpulse(onA, m_rbA.getCenterOfMassTransform().getBasis() * frameA_.getOrigin());
  m_rbB.applyImpulse(onB, m_rbB.getCenterOfMassTransform().getBasis() * frameB_.getOrigin());
}

void SwingTwistConstraint::Measure() {
  const btTransform ta = m_rbA.getCenterOfMassTransform() * frameA_;
  const btTransform tb = m_rbB.getCenterOfMassTransform() * frameB_;
  pivotA_ = ta.getOrigin();
  pivotB_ = tb.getOrigin();
  const btMatrix3x3& ra = ta.getBasis();
  const btMatrix3x3& rb = tb.getBasis();

  // B's frame in A's, split into a twist about the first axis followed by a swing of that axis.
  btQuaternion q;
  ra.transposeTimes(rb).getRotation(q);
  btScalar w = q.w(), x = q.x(), y = q.y(), z = q.z();
  if (w < 0.0f) {
    w = -w;
    x = -x;
    y = -y;
    z = -z;
  }
  const btScalar s = btSqrt(w * w + x * x);
  btScalar twist = 0.0f;
  btScalar swingW = 0.0f;
  btScalar swingY = y;
  btScalar swingZ = z;
  if (s > 1e-6f) {
    twist = 2.0f * btAtan2(x, w);
    swingW = s;
    swingY = (w * y - x * z) / s;
    swingZ = (w * z + x * y) / s;
  }  // else swung a half turn: the twist is not defined there
  const btScalar sinHalf = btSqrt(swingY * swingY + swingZ * swingZ);
  const btScalar swing = 2.0f * btAtan2(sinHalf, swingW);
  // The swing turns by `swing` about (0, ry, rz) in A's frame: its point (s1, s2) is swing times that.
  btScalar ry = 1.0f;
  btScalar rz = 0.0f;
  if (sinHalf > 1e-9f) {
    ry = swingY / sinHalf;
    rz = swingZ / sinHalf;
  }
  const btScalar s1 = swing * ry;
  const btScalar s2 = swing * rz;

  // B's turning against A over the coming step, with the torques that act on them in it.
  const btVector3 turning =
      m_rbB.getAngularVelocity() + m_rbB.getInvInertiaTensorWorld() * m_rbB.getTotalTorque() * step_ -
      m_rbA.getAngularVelocity() - m_rbA.getInvInertiaTensorWorld() * m_rbA.getTotalTorque() * step_;

  // How the swing's point moves as B turns against A: a turn about the swing's own axis moves it
  // out, one about A's first axis swings it round (by swing / sin(swing) of the turn, about a vector
  // between A's first axis and the round way), one about B's first axis does not move it.
  const btVector3 a = ra.getColumn(0);
  const btVector3 b = rb.getColumn(0);
  const btVector3 outward = ra.getColumn(1) * ry + ra.getColumn(2) * rz;
  const btVector3 round = ra.getColumn(2) * ry - ra.getColumn(1) * rz;
  const btScalar sinSwing = 2.0f * sinHalf * swingW;
  const btScalar cosSwing = swingW * swingW - sinHalf * sinHalf;
  btScalar perRound = 1.0f;
  if (swing >= SIMD_HALF_PI) {
    perRound = swing / std::max(sinSwing, 0.1f);
  } else if (sinSwing > 1e-6f) {
    perRound = swing / sinSwing;
  }
  const btVector3 roundRate = (a * sinSwing + round * cosSwing) * perRound;
  const btVector3 rate1 = outward * ry - roundRate * rz;  // of s1
  const btVector3 rate2 = outward * rz + roundRate * ry;  // of s2

  // The swing is held within the ellipse (s1 / l1)^2 + (s2 / l2)^2 <= 1. Past it, the excess is
  // measured along the ellipse's normal where the ray to the point leaves it; within it, toward where
  // the point is heading, so that a limb swung through the middle in one step is caught too.
  const btScalar l1 = std::max(swing1_, kNarrowest);
  const btScalar l2 = std::max(swing2_, kNarrowest);
  const auto radius = [&](btScalar p1, btScalar p2) { return btSqrt((p1 / l1) * (p1 / l1) + (p2 / l2) * (p2 / l2)); };
  const btScalar r = radius(s1, s2);
  btScalar ref1 = s1;
  btScalar ref2 = s2;
  if (r < 1.0f) {
    ref1 += step_ * rate1.dot(turning);
    ref2 += step_ * rate2.dot(turning);
  }
  const btScalar refRadius = radius(ref1, ref2);
  swingRow_ = false;
  if (refRadius > 1e-6f) {
    btScalar n1 = ref1 / (l1 * l1);
    btScalar n2 = ref2 / (l2 * l2);
    const btScalar length = btSqrt(n1 * n1 + n2 * n2);
    n1 /= length;
    n2 /= length;
    swingExcess_ = n1 * (s1 - ref1 / refRadius) + n2 * (s2 - ref2 / refRadius);
    swingRate_ = rate1 * n1 + rate2 * n2;
    const btScalar ahead = swingExcess_ + step_ * swingRate_.dot(turning);
    swingRow_ = std::max(swingExcess_, ahead) > -kSlop;
  }

  // The twist changes with turns about either frame's first axis, and not with the swing's. Past its
  // range the side it is on is held, within it the side it is heading for.
  twistRow_ = false;
  otherTwistRow_ = false;
  twistHeld_ = false;
  if (twist_ < SIMD_PI) {
    const btVector3 rate = (a + b) / std::max(1.0f + a.dot(b), 0.1f);
    const btScalar limit = std::max(twist_, kNarrowest);
    const btScalar ahead = twist + step_ * rate.dot(turning);
    const btScalar side = (btFabs(twist) > limit ? twist : ahead) < 0.0f ? -1.0f : 1.0f;
    twistExcess_ = side * twist - limit;
    twistRate_ = rate * side;
    twistRow_ = std::max(twistExcess_, side * ahead - limit) > -kSlop;
    twistHeld_ = twistRow_;
    // Within kTwistReach of a limit its row is made whatever the joint's own motion: in a chain, a
    // spin given to one limb reaches the joints above it only in the solve, after the rows are chosen
    // (a tip spun at 40 rad/s twisted the joint above it 18 degrees past a limit of 10). The row
    // asks nothing while the twist stays short of the limit by the end of the step.
    if (!twistRow_) twistRow_ = twistExcess_ > -kTwistReach;
    otherTwistExcess_ = -side * twist - limit;
    otherTwistRate_ = -twistRate_;
    otherTwistRow_ = otherTwistExcess_ > -kTwistReach;
  }
}

void SwingTwistConstraint::getInfo1(btConstraintInfo1* info) {
  Measure();
  info->m_numConstraintRows = 3 + (swingRow_ ? 1 : 0) + (twistRow_ ? 1 : 0) + (otherTwistRow_ ? 1 : 0);
  info->nub = 3;
}

void SwingTwistConstraint::getInfo2(btConstraintInfo2* info) {
  step_ = 1.0f / info->fps;
  const btScalar closing = erp_ * info->fps;
  const btVector3 rA = pivotA_ - m_rbA.getCenterOfMassPosition();
  const btVector3 rB = pivotB_ - m_rbB.getCenterOfMassPosition();
  const btVector3 gap = pivotB_ - pivotA_;
  const btMatrix3x3& inertiaA = m_rbA.getInvInertiaTensorWorld();
  const btMatrix3x3& inertiaB = m_rbB.getInvInertiaTensorWorld();

  // The socket's effective inverse mass: an impulse p pulling the anchors together changes their
  // relative velocity by K p. Its directions are taken conjugate under K (K = L D L^T, directions the
  // columns of L^-T), so that the solver's impulse along one leaves the velocity along the others as
  // it was: a joint alone holds after one pass.
  btMatrix3x3 k = AtLever(rA, inertiaA) + AtLever(rB, inertiaB);
  const btScalar mass = m_rbA.getInvMass() + m_rbB.getInvMass();
  for (int i = 0; i < 3; ++i) k[i][i] += mass;
  btVector3 d[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
  btScalar pivots[3] = {0.0f, 0.0f, 0.0f};  // d_i^T K d_i
  const bool conjugate = k[0][0] > SIMD_EPSILON;
  if (conjugate) {
    const btScalar d0 = k[0][0];
    const btScalar l10 = k[1][0] / d0;
    const btScalar l20 = k[2][0] / d0;
    const btScalar d1 = k[1][1] - l10 * l10 * d0;
    const btScalar l21 = (k[2][1] - l20 * l10 * d0) / d1;
    const btScalar d2 = k[2][2] - l20 * l20 * d0 - l21 * l21 * d1;
    d[1] = btVector3(-l10, 1.0f, 0.0f);
    d[2] = btVector3(l10 * l21 - l20, -l21, 1.0f);
    pivots[0] = d0;
    pivots[1] = d1;
    pivots[2] = d2;
  }
  // The anchors' relative velocity closes the ERP's part of the gap in the step.
  for (int i = 0; i < 3; ++i) {
    WriteRow(info, i, d[i], rA.cross(d[i]), -d[i], -rB.cross(d[i]), closing * gap.dot(d[i]), -SIMD_INFINITY,
             SIMD_INFINITY, cfm_);
  }

  // A limit: the excess may grow no further than to reach the limit by the end of the step, and
  // shrinks by the ERP's part once past it; the row turns B back against A. It is made conjugate to
  // the socket's rows as well: the socket's impulse x = K^-1 g that the turn would otherwise ask of
  // them is taken off it. The socket's rows are equalities, so the row still asks for the same
  // motion once they hold. The two limits' rows are not made conjugate to each other (inequalities).
  int row = 3;
  const auto limit = [&](const btVector3& rate, btScalar excess) {
    btVector3 x(0.0f, 0.0f, 0.0f);
    if (conjugate) {
      const btVector3 g = (inertiaA * rate).cross(rA) + (inertiaB * rate).cross(rB);
      for (int i = 0; i < 3; ++i) {
        if (pivots[i] > SIMD_EPSILON) x += d[i] * (d[i].dot(g) / pivots[i]);
      }
    }
    const btScalar target = excess > 0.0f ? closing * excess : info->fps * excess;
    WriteRow(info, row++, -x, rate - rA.cross(x), x, rB.cross(x) - rate, target - closing * gap.dot(x), 0.0f,
             SIMD_INFINITY, cfm_);
  };
  if (swingRow_) limit(swingRate_, swingExcess_);
  if (twistRow_) limit(twistRate_, twistExcess_);
  if (otherTwistRow_) limit(otherTwistRate_, otherTwistExcess_);
}

void SwingTwistConstraint::setParam(int num, btScalar value, int /*axis*/) {
  if (num == BT_CONSTRAINT_ERP || num == BT_CONSTRAINT_STOP_ERP) erp_ = value;
  if (num == BT_CONSTRAINT_CFM || num == BT_CONSTRAINT_STOP_CFM) cfm_ = value;
}

btScalar SwingTwistConstraint::getParam(int num, int /*axis*/) const {
  if (num == BT_CONSTRAINT_ERP || num == BT_CONSTRAINT_STOP_ERP) return erp_;
  if (num == BT_CONSTRAINT_CFM || num == BT_CONSTRAINT_STOP_CFM) return cfm_;
  return 0.0f;
}

}  // namespace engine::physics_detail
