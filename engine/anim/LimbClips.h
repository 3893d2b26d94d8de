#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/LimbClip.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class Engine;

// The limb clips of one engine, each kept once: every limb that shows the same keys gets the same clip.
// A clip lives as long as a limb shows it.
class LimbClips : public System {
 public:
  explicit LimbClips(Engine&) {}

  // The clip of `keys` ([time, x, y, z], Euler degrees, in time order, at least one), repeating or not.
  std::shared_ptr<const LimbClip> Get(const std::vector<Vec4>& keys, bool repeats);
  // A clip of these keys of its own, shared with no other.
  static std::shared_ptr<const LimbClip> Make(const std::vector<Vec4>& keys, bool repeats);

 private:
  struct Entry {
    std::vector<Vec4> keys;
    bool repeats = false;
    std::weak_ptr<const LimbClip> clip;
  };
  std::unordered_map<std::uint64_t, std::vector<Entry>> byHash_;
};

}  // namespace engine
