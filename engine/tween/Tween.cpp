/*
 * Turns elapsed seconds into a pass index and a fraction of that pass, and hands the result to
 * Render. Advance adds the step to elapsed_, then calls Complete if the end is reached or Goto if
 * not. Goto runs Begin once, when time first reaches the delay, and moves pass_ towards the wanted
 * pass. Once complete_ or killed_ is set, Advance, Goto, Complete and Kill return at once.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr double kEndTolerance = 1e-6;
// Bounds the pass walk of one step (an endless tween of a tiny duration after a long frame).
constexpr std::int64_t kMaxPassWalk = 1024;
}  // namespace

Tween::Tween(double duration) : duration_(std::isfinite(duration) ? duration : 0.0) {}

void Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type == LoopType::Yoyo ? LoopType::Yoyo : LoopType::Restart;
}

void Tween::SetDelay(float seconds) { delay_ = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0; }

void Tween::SetTarget(const Object* target) {
  hasTarget_ = target != nullptr;
  life_ = target ? target->Life() : nullptr;
}

double Tween::TotalDuration() const {
  // Tested before the loops, so an endless tween of zero duration ends at its delay instead of
  // lasting forever.
  if (duration_ <= 0.0) return delay_;
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return delay_ + duration_ * loops_;
}

double Tween::FiniteTotal() const {
  if (duration_ <= 0.0) return delay_;
  return delay_ + duration_ * (loops_ < 0 ? 1 : loops_);
}

std::int64_t Tween::LastPass() const { return loops_ < 0 ? std::numeric_limits<std::int64_t>::max() : loops_ - 1; }

void Tween::RenderPass(std::int64_t pass, double frac) {
  const bool backward = loopType_ == LoopType::Yoyo && (pass % 2) == 1;
  Render(static_cast<float>(backward ? 1.0 - frac : frac));
}

void Tween::Goto(double time) {
  if (!IsActive() || !TargetAlive()) return;
  if (!started_) {
    if (time + kEndTolerance < delay_) return;
    started_ = true;
    pass_ = 0;
    Begin();
  }
  if (duration_ <= 0.0) {
    Render(1.0f);
    return;
  }
  double active = time - delay_;
  if (active < 0.0) active = 0.0;
  std::int64_t pass = 0;
  double frac = 0.0;
  const double passes = active / duration_;
  const std::int64_t last = LastPass();
  if (loops_ >= 0 && passes >= static_cast<double>(loops_)) {
    pass = last;
    frac = 1.0;
  } else {
    pass = static_cast<std::int64_t>(std::floor(passes));
    frac = passes - static_cast<double>(pass);
    // A step that lands on a pass boundary shows the end of the pass just played, as the last step does.
    if (pass > 0 && frac * duration_ < kEndTolerance) {
      // With 1 s passes, 3 loops and no delay, time 2.0 gives pass 2, frac 0, which becomes pass
      // 1, frac 1.
      --pass;
      frac = 1.0;
    }
  }
  // A jump from pass 0 to 5000 sets pass_ to 3976 and walks 1024 passes; the skipped ones are
  // neither rendered nor rebased.
  if (pass - pass_ > kMaxPassWalk) pass_ = pass - kMaxPassWalk;
  if (pass_ - pass > kMaxPassWalk) pass_ = pass + kMaxPassWalk;
  // The end of a pass is shown before Rebase, because a relative driver counts on from what the
  // target shows then. A yoyo pass begins where the last one ended, so it needs no rebase.
  while (pass_ < pass) {
    RenderPass(pass_, 1.0);
    ++pass_;
    if (loopType_ == LoopType::Restart) Rebase(0.0f);
  }
  while (pass_ > pass) {
    RenderPass(pass_, 0.0);
    --pass_;
    if (loopType_ == LoopType::Restart) Rebase(1.0f);
  }
  RenderPass(pass, frac);
}

void Tween::ResetClock(bool toEnd) {
  if (!started_) return;
  if (toEnd) {
    // With 2 yoyo loops pass_ becomes 1, a backward pass, so the end counts as progress 0.
    pass_ = loops_ < 0 ? 0 : loops_ - 1;
    const bool backward = loopType_ == LoopType::Yoyo && (pass_ % 2) == 1;
    Rebase(backward ? 0.0f : 1.0f);
  } else {
    pass_ = 0;
    Rebase(0.0f);
  }
}

void Tween::Advance(double dt) {
  if (!IsActive()) return;
  if (!TargetAlive()) {
    killed_ = true;
    return;
  }
  if (std::isfinite(dt) && dt > 0.0) elapsed_ += dt;
  const double total = TotalDuration();
  if (elapsed_ + kEndTolerance >= total) {
    Complete();
  } else {
    Goto(elapsed_);
  }
}

void Tween::Complete() {
  if (!IsActive()) return;
  if (!TargetAlive()) {
    killed_ = true;
    return;
  }
  if (loops_ < 0 && duration_ > 0.0) {
    // Endless: finish the pass in progress.
    if (!started_) Goto(delay_);
    RenderPass(pass_, 1.0);
  } else {
    Goto(TotalDuration());
  }
  // Set before the callback runs, so a Kill(true) made inside it returns at once and OnComplete is
  // not run twice.
  complete_ = true;
  FireComplete();
}

void Tween::FireComplete() {
  if (onComplete_) {
    auto fn = onComplete_;  // the callback may replace or clear it
    fn();
  }
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete) {
    Complete();
  } else {
    killed_ = true;
  }
}

}  // namespace engine
