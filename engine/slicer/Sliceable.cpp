/*
 * Turns a cut request into a job and follows it to its completion callback. Slice screens the
 * request and builds the job on the calling thread; in synchronous mode it also computes, applies
 * and completes it there. Otherwise the job sits in a slot shared with the worker, and Update
 * applies it once the slot's done flag is set.
 */
#include "engine/slicer/Sliceable.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/slicer/Slicer.h"

namespace engine {

Sliceable::Sliceable() = default;
Sliceable::~Sliceable() = default;

Slicer& Sliceable::GetSlicer() const { return engine().GetSystem<Slicer>(); }

bool Sliceable::Slice(const Plane& plane, int sliceId, SliceCallback onComplete) {
  return Slice(SliceRequest{plane, sliceId, std::move(onComplete)});
}

bool Sliceable::Slice(SliceRequest request) {
  // Only the last id is remembered, so ids 3, 4, 3 are all accepted, and an accepted request with
  // id 0 lets the id before it be used again.
  if (request.sliceId != 0 && request.sliceId == lastSliceId_) return false;
  lastSliceId_ = request.sliceId;

  std::unique_ptr<SliceJob> job;
  if (request.plane.IsValid() && !IsDestroyed() && gameObject() && !gameObject()->IsDestroyed()) {
    job = MakeJob(request.plane);
  }
  Slicer& slicer = GetSlicer();
  if (!slicer.Background()) {
    SliceResult result;
    if (job) {
      job->Compute();
      result = job->Apply();
    }
    Complete(result, request.onComplete);
    return true;
  }

  // In the background even "nothing to cut" answers on a later frame, so callers see one timing.
  auto slot = std::make_shared<Slot>();
  slot->job = std::move(job);
  pending_.push_back(Pending{slot, std::move(request.onComplete), engine().Time().frameCount});
  if (!slot->job) {
    slot->done.store(true, std::memory_order_release);
    return true;
  }
  // The lambda holds its own share of the slot, so the job outlives the pending entry if OnDestroy
  // drops that first.
  slicer.Submit([slot] {
    slot->job->Compute();
    // Pairs with the acquire load in Update, so that Apply sees what Compute wrote.
    slot->done.store(true, std::memory_order_release);
  });
  return true;
}

void Sliceable::Update() {
  if (pending_.empty()) return;
  const std::uint64_t frame = engine().Time().frameCount;
  // In order of request: a later cut never overtakes an earlier one of the same component.
  size_t finished = 0;
  while (finished < pending_.size()) {
    Pending& p = pending_[finished];
    if (p.frame >= frame || !p.slot->done.load(std::memory_order_acquire)) break;
    ++finished;
  }
  if (finished == 0) return;
  // Ready entries leave pending_ before their callbacks run, because a callback may call Slice
  // again and grow the vector.
  std::vector<Pending> ready(std::make_move_iterator(pending_.begin()),
                             std::make_move_iterator(pending_.begin() + static_cast<std::ptrdiff_t>(finished)));
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(finished));
  for (auto& p : ready) {
    const SliceResult result = p.slot->job ? p.slot->job->Apply() : SliceResult{};
    Complete(result, p.onComplete);
  }
}

void Sliceable::OnDestroy() {
  // The object went away before its background cuts came back: they cut nothing.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) Complete(SliceResult{}, p.onComplete);
}

void Sliceable::Complete(const SliceResult& result, const SliceCallback& onComplete) {
  if (result.cut) {
    Slicer& slicer = GetSlicer();
    if (GameObject* original = result.original.Get()) {
      if (GameObject* positive = result.positive.Get()) slicer.OnPieceMade.Invoke(*positive, *original);
      if (GameObject* negative = result.negative.Get()) slicer.OnPieceMade.Invoke(*negative, *original);
    }
    Finished(result);
  }
  if (onComplete) onComplete(result);
}

}  // namespace engine
