/*
 * Keeps the top-level tweens in one list and advances them in the order they were added. Stopping
 * a tween only marks it; Compact removes it at the end of the next step, so callbacks can stop or
 * add tweens while a loop is walking the list by index.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

TweenRunner::TweenRunner(Engine&) { tweens_.reserve(256); }

TweenHandle TweenRunner::Add(std::shared_ptr<Tween> tween) {
  // A nested tween is moved by its sequence, and listing it here as well would have two owners
  // advancing it. The caller still gets a handle to it.
  if (!tween || tween->IsNested()) return TweenHandle(tween);
  TweenHandle handle(tween);
  tweens_.push_back(std::move(tween));
  return handle;
}

SequenceHandle TweenRunner::CreateSequence() {
  auto s = std::make_shared<Sequence>();
  tweens_.push_back(s);
  return SequenceHandle(s);
}

bool TweenRunner::Matches(const Tween& t, const Object& target) const {
  const Object* aimed = t.Target();
  if (!aimed) return false;
  if (aimed == &target) return true;
  if (const auto* go = dynamic_cast<const GameObject*>(&target)) {
    // A component's tweens match its scene object, but not the reverse: passing a component finds
    // only the tweens aimed at that component.
    if (const auto* c = dynamic_cast<const Component*>(aimed)) return c->gameObject() == go;
  }
  return false;
}

int TweenRunner::KillTweensOf(const Object& target, bool complete) {
  int stopped = 0;
  const size_t count = tweens_.size();  // tweens made by OnComplete callbacks stay
  for (size_t i = 0; i < count; ++i) {
    Tween& t = *tweens_[i];
    if (t.IsNested() || !t.IsActive() || !Matches(t, target)) continue;
    t.Kill(complete);
    ++stopped;
  }
  return stopped;
}

void TweenRunner::KillAll(bool complete) {
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!tweens_[i]->IsNested()) tweens_[i]->Kill(complete);
  }
}

bool TweenRunner::IsTweening(const Object& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
    return !t->IsNested() && t->IsActive() && Matches(*t, target);
  });
}

size_t TweenRunner::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) {
    return !t->IsNested() && t->IsActive() && t->TargetAlive();
  }));
}

void TweenRunner::Tweens(float dt) {
  // Read once, so a tween added by a callback in this loop waits for the next step.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& t = *tweens_[i];  // the object stays put even if a callback grows the list
    if (!t.IsNested()) t.Advance(dt);
  }
  Compact();
}

void TweenRunner::Compact() {
  // Nested tweens go too: one that joined a sequence after being added is dropped from the list
  // here. The order of the rest is kept.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<Tween>& t) { return t->IsNested() || !t->IsActive(); }),
                tweens_.end());
}

void TweenRunner::Shutdown() { tweens_.clear(); }

}  // namespace engine
