/*
 * Plays child tweens and callbacks from a list sorted by start time. Adding to the timeline also
 * updates the duration, which Render uses to turn progress into a time. Render compares that time
 * with the one it showed last to move entries forward or rewind them, and Rebase sets this memory
 * to the start or the end.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Sequence::Place(double at, Entry entry) {
  const double length = entry.tween ? entry.tween->FiniteTotal() : 0.0;
  entry.at = at;
  // Keep timeline order; entries at the same time keep the order they were added in.
  auto it = std::upper_bound(entries_.begin(), entries_.end(), at, [](double t, const Entry& e) { return t < e.at; });
  entries_.insert(it, std::move(entry));
  // The end only moves outwards: with end_ at 3, a one-second tween placed at 0.5 leaves it at 3,
  // and one at 2.5 makes it 3.5.
  end_ = std::max(end_, at + length);
  SetDuration(end_);
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) { return Insert(static_cast<float>(end_), tween); }

bool Sequence::Insert(float at, const std::shared_ptr<Tween>& tween) {
  if (!CanEdit() || !tween || tween.get() == this || tween->HasStarted() || tween->IsNested() || !tween->IsActive())
    return false;
  if (!std::isfinite(at) || at < 0.0f) at = 0.0f;
  tween->nested_ = true;
  if (!HasTarget() && tween->HasTarget()) {
    if (const Object* target = tween->Target()) SetTarget(target);
  }
  Entry e;
  e.tween = tween;
  Place(at, std::move(e));
  return true;
}

bool Sequence::AppendInterval(float seconds) {
  if (!CanEdit()) return false;
  if (std::isfinite(seconds) && seconds > 0.0f) {
    // An interval adds no entry, only a later end, so a pause after the last entry still lengthens
    // the sequence.
    end_ += seconds;
    SetDuration(end_);
  }
  return true;
}

bool Sequence::AppendCallback(std::function<void()> fn) {
  return InsertCallback(static_cast<float>(end_), std::move(fn));
}

bool Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (!CanEdit() || !fn) return false;
  if (!std::isfinite(at) || at < 0.0f) at = 0.0f;
  Entry e;
  e.callback = std::move(fn);
  Place(at, std::move(e));
  return true;
}

void Sequence::Render(float progress) {
  const double t = static_cast<double>(progress) * RawDuration();
  if (t >= time_) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.at > t) break;
      if (e.passed) continue;  // already showing its end
      if (e.tween) {
        const double length = e.tween->FiniteTotal();
        // The tolerance stops rounding from leaving a child just short of its end: at 0.2999999 of
        // 0.3 seconds it counts as reached.
        const bool reached = t - e.at + 1e-6 >= length;
        e.tween->Goto(reached ? length : t - e.at);
        if (reached) {
          e.passed = true;
          if (e.tween->IsActive() && e.tween->TargetAlive()) e.tween->FireComplete();
        }
      } else {
        e.passed = true;
        // With the flag already set and a copy called, the callback neither runs twice if it leads
        // back into Render nor depends on its entry staying in place.
        auto fn = e.callback;
        fn();
      }
    }
  } else {
    // Rewinds from the latest entry to the earliest, so where two children set the same value the
    // earlier one has the last word.
    for (size_t i = entries_.size(); i-- > 0;) {
      Entry& e = entries_[i];
      if (!e.tween) {
        // Rearms a callback that the playhead has moved back past, so it runs again on the next
        // forward pass.
        if (e.at > t) e.passed = false;
        continue;
      }
      const double length = e.tween->FiniteTotal();
      if (e.at + length <= t) continue;  // still wholly behind the playhead
      e.passed = false;
      if (e.tween->HasStarted()) e.tween->Goto(std::clamp(t - e.at, 0.0, length));
    }
  }
  time_ = t;
}

void Sequence::Rebase(float progress) {
  const bool toEnd = progress >= 1.0f;
  for (Entry& e : entries_) {
    e.passed = toEnd;
    if (e.tween) e.tween->ResetClock(toEnd);
  }
  time_ = toEnd ? RawDuration() : 0.0;
}

}  // namespace engine
