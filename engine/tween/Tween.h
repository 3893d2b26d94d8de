#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// How a tween with several passes repeats: Restart plays every pass from its start; Yoyo plays the
// odd passes backwards (the same curve mirrored in time). The numbers are stored in content.
enum class LoopType : std::int32_t { Restart = 0, Yoyo = 1 };

// A tween is plain state: a delay, one pass of `Duration()` seconds, a number of passes and what to do
// when it ends. The runner (TweenRunner) moves every tween forward once per frame by the frame's
// duration; a Sequence moves the tweens appended to it.
//
// Timing. A tween made before the frame's tween step advances in that same step, so a 1 s tween made
// in an Update completes in the tween step of the 60th frame at 60 frames per second. Time is kept in
// double precision, and a tween ends in the step whose time reaches its end to within a microsecond, so
// a run of frames completes it on the frame a person would count.
//
// Start values are read when the tween starts, that is in its first step after the delay.
//
// Ending. Completing (by time, or by Kill(true)) applies the exact end value and then runs OnComplete
// once. Kill(false) leaves the value where it is and runs nothing. A tween whose target is destroyed
// stops by itself, silently, and never touches the target again.
//
// Loops: `loops` is the number of passes, -1 repeats endlessly, 0 counts as 1. A yoyo with 2 passes goes
// there and back and ends at its start value. A tween of zero (or negative) duration ends on its first
// step at its end value, whatever its loops.
class Tween {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  void SetEase(Ease ease) { ease_ = ease; }
  void SetLoops(int loops, LoopType type = LoopType::Restart);
  void SetDelay(float seconds);
  // The object whose destruction stops this tween and by which KillTweens finds it. Null for none.
  void SetTarget(const Object* target);
  void OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

  Ease GetEase() const { return ease_; }
  int Loops() const { return loops_; }
  LoopType GetLoopType() const { return loopType_; }
  float Delay() const { return static_cast<float>(delay_); }
  // One pass, in seconds.
  float Duration() const { return static_cast<float>(duration_); }
  // Delay plus every pass; infinity when the tween repeats endlessly.
  double TotalDuration() const;
  // Seconds since the tween was made, delay included.
  double Elapsed() const { return elapsed_; }

  bool IsActive() const { return !complete_ && !killed_; }
  bool IsComplete() const { return complete_; }
  bool IsKilled() const { return killed_; }
  bool HasStarted() const { return started_; }
  bool IsNested() const { return nested_; }
  bool HasTarget() const { return hasTarget_; }
  // The target while it lives, else null.
  const Object* Target() const { return (hasTarget_ && life_) ? life_->target : nullptr; }
  bool TargetAlive() const { return !hasTarget_ || (life_ && life_->target); }

  // Moves forward by `dt` seconds; ends the tween (applying its end value and running OnComplete)
  // when its time is up. Does nothing once the tween is inactive.
  void Advance(double dt);
  // Jumps to the end value and runs OnComplete. An endless tween ends at the end of its current pass.
  void Complete();
  void Kill(bool complete = false);

 protected:
  explicit Tween(double duration);

  // First start (after the delay): read the starting values.
  virtual void Begin() {}
  // Show the state at `progress` in [0, 1] of one pass; the direction of yoyo passes is already applied.
  virtual void Render(float progress) = 0;
  // A restart loop wrapped: whatever the target shows now counts as `progress` (0 when walking forward
  // into a new pass, 1 when walking back into the previous one). Only relative drivers care.
  virtual void Rebase(float /*progress*/) {}

  void SetDuration(double duration) { duration_ = duration; }
  double RawDuration() const { return duration_; }

 private:
  friend class Sequence;

  // Shows the state at `time` seconds after the tween was made (delay included), walking over pass
  // boundaries one at a time in either direction. Does not end the tween.
  void Goto(double time);
  void RenderPass(std::int64_t pass, double frac);
  std::int64_t LastPass() const;
  // Puts the internal clock at the start or at the end without showing anything (sequence restarts).
  void ResetClock(bool toEnd);
  // Finite total used inside sequences (an endless tween plays one pass there).
  double FiniteTotal() const;
  void FireComplete();

  double duration_ = 0.0;
  double delay_ = 0.0;
  double elapsed_ = 0.0;
  std::int64_t pass_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = kDefaultEase;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool nested_ = false;
  bool hasTarget_ = false;
  std::shared_ptr<LifeToken> life_;
  std::function<void()> onComplete_;
};

}  // namespace engine
