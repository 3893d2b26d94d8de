/*
 * Evaluates a curve through time-sorted keys by cubic Hermite interpolation, holding the end
 * values outside their range.
 */
#include "game/util/ResponseCurve.h"

#include <algorithm>

ResponseCurve::ResponseCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // The binary search in Evaluate needs ascending times.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float ResponseCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN reads as the start
  if (time >= keys_.back().time) return keys_.back().value;
  // The returns above leave time strictly between the first and last keys, so next has a
  // predecessor and is not the end.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // span converts the tangents from slopes per unit of time to the 0 to 1 range of s.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}
