#include "engine/physics/internal/SwingTwistConstraint.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// The narrowest limit held: a swing or twist of 0 holds within this.
constexpr btScalar kNarrowest = 0.01f;
// A limit row is made once the limit is this close (radians), so that a limb resting against it keeps
// its row from step to step.
constexpr btScalar kSlop = 0.01f;

// One row of the solver: the Jacobian on both bodies' linear and angular velocities, the velocity it
// asks for, and the bounds of its impulse.
struct Row {
  btVector3 linA;
  btVector3 angA;
  btVector3 linB;
  btVector3 angB;
  btScalar target;
  btScalar lower;
  btScalar upper;

  btScalar Dot(const Row& o) const { return linA.dot(o.linA) + angA.dot(o.angA) + linB.dot(o.linB) + angB.dot(o.angB); }
  void Subtract(const Row& o, btScalar k) {
    linA -= o.linA * k;
    angA -= o.angA * k;
    linB -= o.linB * k;
    angB -= o.angB * k;
    target -= o.target * k;
  }
};

}  // namespace

SwingTwistConstraint::SwingTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                           const btTransform& frameB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameA_(frameA), frameB_(frameB) {}

void SwingTwistConstraint::Limits(btScalar swing1, btScalar swing2, btScalar twist) {
  swing1_ = swing1;
  swing2_ = swing2;
  twist_ = twist;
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
  const btScalar sinSwing = btSin(swing);
  btScalar perRound = 1.0f;
  if (swing >= SIMD_HALF_PI) {
    perRound = swing / std::max(sinSwing, 0.1f);
  } else if (sinSwing > 1e-6f) {
    perRound = swing / sinSwing;
  }
  const btVector3 roundRate = (a * sinSwing + round * btCos(swing)) * perRound;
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
  if (twist_ < SIMD_PI) {
    const btVector3 rate = (a + b) / std::max(1.0f + a.dot(b), 0.1f);
    const btScalar limit = std::max(twist_, kNarrowest);
    const btScalar ahead = twist + step_ * rate.dot(turning);
    const btScalar side = (btFabs(twist) > limit ? twist : ahead) < 0.0f ? -1.0f : 1.0f;
    twistExcess_ = side * twist - limit;
    twistRate_ = rate * side;
    twistRow_ = std::max(twistExcess_, side * ahead - limit) > -kSlop;
  }
}

void SwingTwistConstraint::getInfo1(btConstraintInfo1* info) {
  Measure();
  info->m_numConstraintRows = 3 + (swingRow_ ? 1 : 0) + (twistRow_ ? 1 : 0);
  info->nub = 3;
}

void SwingTwistConstraint::getInfo2(btConstraintInfo2* info) {
  step_ = 1.0f / info->fps;
  const btScalar closing = erp_ * info->fps;
  const btVector3 rA = pivotA_ - m_rbA.getCenterOfMassPosition();
  const btVector3 rB = pivotB_ - m_rbB.getCenterOfMassPosition();
  const btVector3 gap = pivotB_ - pivotA_;
  const btVector3 zero(0.0f, 0.0f, 0.0f);

  Row rows[5];
  int count = 0;
  // The socket: A's anchor moves toward B's to close the gap.
  for (int i = 0; i < 3; ++i) {
    btVector3 d = zero;
    d[i] = 1.0f;
    rows[count++] = {d, rA.cross(d), -d, -rB.cross(d), closing * gap[i], -SIMD_INFINITY, SIMD_INFINITY};
  }
  // A limit: the excess may grow no further than to reach the limit by the end of the step, and
  // shrinks by the ERP's part once past it. The row pushes B back against A.
  const auto limit = [&](const btVector3& rate, btScalar excess) {
    const btScalar target = excess > 0.0f ? closing * excess : info->fps * excess;
    rows[count++] = {zero, rate, zero, -rate, target, 0.0f, SIMD_INFINITY};
  };
  if (swingRow_) limit(swingRate_, swingExcess_);
  if (twistRow_) limit(twistRate_, twistExcess_);

  // Each row is made conjugate to the socket's rows before it (their product through the bodies'
  // inverse masses and inertias is zero), so that the solver's impulse on one leaves the others as
  // they were. The socket's rows are equalities: the changed rows still ask for the same motion once
  // they hold. The limit rows are not made conjugate to each other (they are inequalities).
  const btScalar massA = m_rbA.getInvMass();
  const btScalar massB = m_rbB.getInvMass();
  const btMatrix3x3& inertiaA = m_rbA.getInvInertiaTensorWorld();
  const btMatrix3x3& inertiaB = m_rbB.getInvInertiaTensorWorld();
  Row weighted[3];
  for (int i = 0; i < 3; ++i) {
    const Row& row = rows[i];
    weighted[i] = {row.linA * massA, inertiaA * row.angA, row.linB * massB, inertiaB * row.angB, 0.0f, 0.0f, 0.0f};
  }
  for (int k = 1; k < count; ++k) {
    for (int j = 0; j < std::min(k, 3); ++j) {
      const btScalar norm = rows[j].Dot(weighted[j]);
      if (!(norm > SIMD_EPSILON)) continue;
      const btScalar c = rows[k].Dot(weighted[j]) / norm;
      rows[k].Subtract(rows[j], c);
      if (k < 3) weighted[k].Subtract(weighted[j], c);
    }
  }

  for (int i = 0; i < count; ++i) {
    const Row& row = rows[i];
    const int at = i * info->rowskip;
    for (int e = 0; e < 3; ++e) {
      info->m_J1linearAxis[at + e] = row.linA[e];
      info->m_J1angularAxis[at + e] = row.angA[e];
      info->m_J2linearAxis[at + e] = row.linB[e];
      info->m_J2angularAxis[at + e] = row.angB[e];
    }
    info->m_constraintError[at] = row.target;
    info->cfm[at] = cfm_;
    info->m_lowerLimit[at] = row.lower;
    info->m_upperLimit[at] = row.upper;
  }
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
