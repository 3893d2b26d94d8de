/*
 * Stores the fed rates and the drift with each NaN or infinite channel replaced by 0, leaving the
 * other channels as given.
 */
#include "engine/ui/Gyroscope.h"

#include <cmath>

namespace engine {

namespace {

Vec3 Finite(const Vec3& v) {
  auto f = [](float x) { return std::isfinite(x) ? x : 0.0f; };
  return {f(v.x), f(v.y), f(v.z)};
}

}  // namespace

void Gyroscope::FeedRotationRate(const Vec3& radiansPerSecond) { raw_ = Finite(radiansPerSecond); }

void Gyroscope::Drift(const Vec3& radiansPerSecond) { drift_ = Finite(radiansPerSecond); }

}  // namespace engine
