#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Engine;

// Runs every tween of an engine: `engine.GetSystem<TweenRunner>()`. In the frame's tween step (after
// routines, before LateUpdate) each running tween moves forward once by the frame's (scaled) duration,
// in the order the tweens were added; a tween added during that step (from an OnComplete, say) starts
// moving in the next frame. Ended and killed tweens are dropped at the end of the step. A steady frame
// allocates nothing.
class TweenRunner final : public System {
 public:
  explicit TweenRunner(Engine& engine);

  TweenHandle Add(std::shared_ptr<Tween> tween);
  SequenceHandle CreateSequence();

  // Stops the running tweens whose target is `target` (for a scene object, also those aimed at one of
  // its components), leaving their values where they are, or ending them at their end values with their
  // OnComplete when `complete` is set. Answers how many were stopped.
  int KillTweensOf(const Object& target, bool complete = false);
  void KillAll(bool complete = false);
  bool IsTweening(const Object& target) const;
  // Running top-level tweens (a sequence counts once).
  size_t ActiveCount() const;

  void Tweens(float dt) override;
  void Shutdown() override;

 private:
  bool Matches(const Tween& t, const Object& target) const;
  void Compact();

  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine
