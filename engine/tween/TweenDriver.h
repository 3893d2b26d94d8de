#pragma once

namespace engine {

// What a PropertyTween drives: it reads the starting value when the tween starts and shows the value
// for a given progress. Drivers never check their target; the tween does that before every call.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  virtual void Begin() = 0;
  // `eased` is the eased progress, `progress` the plain one (punches follow their own curve over it).
  virtual void Apply(float eased, float progress) = 0;
  // A restart loop wrapped: what the target shows now counts as eased progress `eased`.
  virtual void Rebase(float /*eased*/) {}
};

}  // namespace engine
