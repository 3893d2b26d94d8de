/*
 * Forwards calls to a weakly held tween. Each call keeps its own shared pointer until it returns,
 * so the tween outlives an OnComplete callback run by Kill even if the runner lets go of it
 * meanwhile.
 */
#include "engine/tween/TweenHandle.h"

namespace engine {

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto t = Lock()) t->SetEase(ease);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto t = Lock()) t->SetLoops(loops, type);
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto t = Lock()) t->SetDelay(seconds);
  return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
  if (auto t = Lock()) t->SetTarget(target);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto t = Lock()) t->OnComplete(std::move(fn));
  return *this;
}

// The target is checked too, since a tween whose target was destroyed is only marked killed at its
// next Advance or Complete.
bool TweenHandle::IsActive() const {
  auto t = Lock();
  return t && t->IsActive() && t->TargetAlive();
}

bool TweenHandle::IsComplete() const {
  auto t = Lock();
  return t && t->IsComplete();
}

double TweenHandle::Elapsed() const {
  auto t = Lock();
  return t ? t->Elapsed() : 0.0;
}

float TweenHandle::Duration() const {
  auto t = Lock();
  return t ? t->Duration() : 0.0f;
}

void TweenHandle::Kill(bool complete) {
  if (auto t = Lock()) t->Kill(complete);
}

}  // namespace engine
