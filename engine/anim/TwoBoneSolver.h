#pragma once

#include "engine/core/Math.h"

namespace engine {

struct TwoBoneSolution {
  Vec3 elbow{0.0f};
  Vec3 hand{0.0f};
  bool reached = false;  // the hand is on the target (false when it was out of reach and clamped)
};

// The analytic two-bone solve: with the shoulder fixed and the two bone lengths kept, puts the hand on
// `target`, or as near as the arm allows: straight towards the target when it is beyond full reach,
// folded at the shortest distance |upper - lower| when it is too close. The elbow bends towards
// `bendHint` (a direction; any part of it along the shoulder-target line is ignored); when that leaves
// no direction the elbow keeps its current side.
//
//   d = clamp(|target - shoulder|, |a - b|, a + b)
//   cos(alpha) = (a^2 + d^2 - b^2) / (2 a d)     (the angle at the shoulder)
//   elbow = shoulder + a (cos(alpha) dir + sin(alpha) bend),  hand = shoulder + d dir
//
// Degenerate input (a bone of zero length, the target on the shoulder, non-finite numbers) leaves the
// arm as it is.
TwoBoneSolution SolveTwoBone(const Vec3& shoulder, const Vec3& elbow, const Vec3& hand, const Vec3& target,
                             const Vec3& bendHint);

}  // namespace engine
