#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, intervals and callbacks, played as one tween: it has its own delay, loops
// (Restart or Yoyo over the whole timeline) and OnComplete; its ease is not used.
//
// - Append puts a tween after everything so far; Insert puts it at a time. A tween placed in a sequence
//   leaves the runner and is moved by the sequence only; it must not have started yet. An endless tween
//   plays one pass inside a sequence.
// - A tween inside starts (reads its start values) when the timeline first reaches it.
// - Callbacks, and the OnComplete of the tweens inside, run each time the timeline passes their point
//   going forward, in timeline order.
// - The sequence's target is the one set on it, or else the target of the first tween appended: when
//   that object is destroyed the whole sequence stops. A tween inside whose own target is gone just
//   stops moving.
class Sequence final : public Tween {
 public:
  Sequence() : Tween(0.0) {}

  // False (and nothing changes) for a null tween, this sequence, a tween already started or already in
  // a sequence, or once this sequence has started.
  bool Append(const std::shared_ptr<Tween>& tween);
  bool Insert(float at, const std::shared_ptr<Tween>& tween);
  bool AppendInterval(float seconds);
  bool AppendCallback(std::function<void()> fn);
  bool InsertCallback(float at, std::function<void()> fn);

  size_t Size() const { return entries_.size(); }

 protected:
  void Render(float progress) override;
  void Rebase(float progress) override;

 private:
  struct Entry {
    double at = 0.0;
    std::shared_ptr<Tween> tween;
    std::function<void()> callback;
    bool passed = false;  // reached its end (or its point) during the current forward pass
  };

  bool CanEdit() const { return !HasStarted() && IsActive(); }
  void Place(double at, Entry entry);

  std::vector<Entry> entries_;
  double end_ = 0.0;  // end of the last placed entry
  double time_ = 0.0;
};

}  // namespace engine
