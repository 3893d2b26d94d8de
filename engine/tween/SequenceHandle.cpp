/*
 * Forwards each timeline edit to a sequence held weakly, locking it for the length of the call.
 * When the sequence is gone, or was never set, nothing is added and the answer is false.
 */
#include "engine/tween/SequenceHandle.h"

namespace engine {

bool SequenceHandle::Append(const TweenHandle& tween) {
  auto s = sequence_.lock();
  return s && s->Append(tween.Lock());
}

bool SequenceHandle::Insert(float at, const TweenHandle& tween) {
  auto s = sequence_.lock();
  return s && s->Insert(at, tween.Lock());
}

bool SequenceHandle::AppendInterval(float seconds) {
  auto s = sequence_.lock();
  return s && s->AppendInterval(seconds);
}

bool SequenceHandle::AppendCallback(std::function<void()> fn) {
  auto s = sequence_.lock();
  return s && s->AppendCallback(std::move(fn));
}

bool SequenceHandle::InsertCallback(float at, std::function<void()> fn) {
  auto s = sequence_.lock();
  return s && s->InsertCallback(at, std::move(fn));
}

}  // namespace engine
