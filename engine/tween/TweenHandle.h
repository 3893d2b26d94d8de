#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

// A weak handle to a tween: the setters chain, and every call on a handle whose tween is gone (ended,
// killed and dropped by the runner) does nothing and answers as a finished tween would.
//
//   TweenRotation(hero.transform(), target, 1.0f).SetEase(Ease::InOutSine).OnComplete([this] { Release(); });
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<Tween>& tween) : tween_(tween) {}

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetTarget(const Object* target);
  TweenHandle& OnComplete(std::function<void()> fn);

  bool IsActive() const;
  bool IsComplete() const;
  double Elapsed() const;
  float Duration() const;
  void Kill(bool complete = false);

  // The tween while it exists, else null.
  std::shared_ptr<Tween> Lock() const { return tween_.lock(); }
  bool Valid() const { return !tween_.expired(); }

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace engine
