#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/slicer/SliceJob.h"
#include "engine/slicer/SliceRequest.h"
#include "engine/slicer/SliceResult.h"

namespace engine {

class Slicer;

// Base of the components that can be cut (SliceableObject, the sliceable characters). It owns the
// request rules shared by every kind:
//
//   if (auto* s = other.gameObject()->GetComponent<engine::SliceableObject>())
//     s->Slice(engine::Plane::Through(normal, point), sliceId, [this](const engine::SliceResult& r) { ... });
//
// - a non-zero slice id equal to the last accepted request's id is ignored (Slice returns false and no
//   callback ever runs);
// - every accepted request completes exactly once on the main thread: at once when the slicer cuts
//   synchronously, otherwise in this component's Update on a later frame, so while it is active and
//   enabled (or with "not cut" when the component is destroyed first);
// - a plane that misses, an invalid plane (a zero normal) or an object already cut completes with
//   `cut == false`;
// - on a cut, the slicer's OnPieceMade runs for the positive then the negative object, then the
//   kind's own finishing step, then the callback.
class Sliceable : public Component {
 public:
  Sliceable();
  ~Sliceable() override;

  bool Slice(const Plane& plane, int sliceId, SliceCallback onComplete = {});
  bool Slice(SliceRequest request);

  int LastSliceId() const { return lastSliceId_; }
  // A background cut asked of this component has not completed yet.
  bool IsSlicing() const { return !pending_.empty(); }

  void Update() override;
  void OnDestroy() override;

 protected:
  // Null when there is nothing to cut (the result is "not cut").
  virtual std::unique_ptr<SliceJob> MakeJob(const Plane& plane) = 0;
  // Runs after OnPieceMade and before the completion callback of a successful cut.
  virtual void Finished(const SliceResult& /*result*/) {}

 private:
  struct Slot {
    std::unique_ptr<SliceJob> job;
    std::atomic<bool> done{false};
  };
  struct Pending {
    std::shared_ptr<Slot> slot;
    SliceCallback onComplete;
    std::uint64_t frame = 0;
  };

  void Complete(const SliceResult& result, const SliceCallback& onComplete);
  Slicer& GetSlicer() const;

  std::vector<Pending> pending_;
  int lastSliceId_ = 0;
};

}  // namespace engine
