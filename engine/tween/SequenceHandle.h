#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// A weak handle to a sequence (see Sequence.h for the timeline rules).
//
//   auto seq = CreateSequence(engine);
//   seq.Append(TweenRelativeRotation(node, {0, 360, 0}, 2.0f));
//   seq.SetLoops(-1, LoopType::Restart);
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence) : TweenHandle(sequence), sequence_(sequence) {}

  // Each answers false when nothing was added (see Sequence).
  bool Append(const TweenHandle& tween);
  bool Insert(float at, const TweenHandle& tween);
  bool AppendInterval(float seconds);
  bool AppendCallback(std::function<void()> fn);
  bool InsertCallback(float at, std::function<void()> fn);

 private:
  std::weak_ptr<Sequence> sequence_;
};

}  // namespace engine
