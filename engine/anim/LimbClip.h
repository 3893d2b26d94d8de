#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One clip of a limb (see Limb): its keys as rotations, in time order. Made once for every limb that
// shows the same keys (LimbClips), so that posing a crowd made from one template reads one copy. It
// remembers its last sample, which the limbs at the same time into the clip (a crowd that set off
// together) share.
class LimbClip {
 public:
  struct Key {
    float time = 0.0f;
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // `keys` in time order, at least one; `repeats`: the clip repeats over its last key's time, else it
  // holds its first and last keys outside them.
  LimbClip(std::vector<Key> keys, bool repeats);

  Quat Sample(float seconds) const;
  // Whether the rotation changes over time (two keys or more).
  bool Moves() const { return keys_.size() > 1; }

 private:
  Quat Blend(float seconds) const;

  std::vector<Key> keys_;
  bool repeats_ = false;
  mutable float lastSeconds_ = std::numeric_limits<float>::quiet_NaN();
  mutable Quat last_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
