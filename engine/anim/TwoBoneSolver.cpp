/*
 * Solves the triangle of shoulder, elbow and hand by the law of cosines, without iterating or
 * keeping state. SolveTwoBone turns away unusable input, picks a unit bend direction across the
 * target line, then places both joints in that plane.
 */
#include "engine/anim/TwoBoneSolver.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The part of `v` across `axis` (a unit vector), normalised; zero when nothing is left.
Vec3 Across(const Vec3& v, const Vec3& axis) {
  const Vec3 p = v - axis * glm::dot(v, axis);
  const float len = glm::length(p);
  return len > 1e-6f ? p / len : Vec3(0.0f);
}

}  // namespace

TwoBoneSolution SolveTwoBone(const Vec3& shoulder, const Vec3& elbow, const Vec3& hand, const Vec3& target,
                             const Vec3& bendHint) {
  TwoBoneSolution out{elbow, hand, false};
  if (!Finite(shoulder) || !Finite(elbow) || !Finite(hand) || !Finite(target) || !Finite(bendHint)) return out;
  const float a = glm::length(elbow - shoulder);
  const float b = glm::length(hand - elbow);
  const Vec3 toTarget = target - shoulder;
  const float distance = glm::length(toTarget);
  if (a < 1e-6f || b < 1e-6f || distance < 1e-6f) return out;

  const Vec3 dir = toTarget / distance;
  Vec3 bend = Across(bendHint, dir);
  if (bend == Vec3(0.0f)) bend = Across(elbow - shoulder, dir);
  if (bend == Vec3(0.0f)) bend = Across(kUp, dir);
  // Needed when the target lies along kUp, which then leaves nothing across dir.
  if (bend == Vec3(0.0f)) bend = Across(kForward, dir);

  const float d = std::clamp(distance, std::abs(a - b), a + b);
  // Bones of 3 and 4 with the target at 5 give 18 / 30 = 0.6 and a sine of 0.8: the elbow stands
  // 1.8 along dir and 2.4 along bend. The clamp absorbs rounding just past 1 at full reach.
  const float cosAlpha = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
  const float sinAlpha = std::sqrt(std::max(0.0f, 1.0f - cosAlpha * cosAlpha));
  out.elbow = shoulder + a * (cosAlpha * dir + sinAlpha * bend);
  out.hand = shoulder + d * dir;
  out.reached = std::abs(d - distance) <= 1e-4f * std::max(1.0f, distance);
  return out;
}

}  // namespace engine
