#include "engine/anim/LimbClip.h"

#include <cmath>
#include <utility>

namespace engine {

LimbClip::LimbClip(std::vector<Key> keys, bool repeats) : keys_(std::move(keys)), repeats_(repeats) {
  if (keys_.empty()) keys_.push_back(Key{});
}

Quat LimbClip::Sample(float seconds) const {
  // A NaN time never matches, and is worked out every time.
  if (seconds == lastSeconds_) return last_;
  last_ = Blend(seconds);
  lastSeconds_ = seconds;
  return last_;
}

Quat LimbClip::Blend(float seconds) const {
  if (keys_.size() == 1) return keys_.front().rotation;
  const float length = keys_.back().time;
  float t = seconds;
  if (repeats_ && length > 0.0f) {
    t = std::fmod(t, length);
    if (t < 0.0f) t += length;
  }
  if (t <= keys_.front().time) return keys_.front().rotation;
  if (t >= length) return keys_.back().rotation;
  size_t i = 1;
  while (keys_[i].time < t) ++i;
  const Key& a = keys_[i - 1];
  const Key& b = keys_[i];
  const float span = b.time - a.time;
  if (!(span > 0.0f)) return b.rotation;
  // Keys are close enough in angle for a normalised blend, which costs a fraction of an arc blend.
  const float u = (t - a.time) / span;
  const Quat to = glm::dot(a.rotation, b.rotation) < 0.0f ? -b.rotation : b.rotation;
  return glm::normalize(a.rotation * (1.0f - u) + to * u);
}

}  // namespace engine
