/*
 * Wraps a character's cut manager as a SliceJob, so that the request path in Sliceable can run it
 * like other cuts.
 */
#include "engine/slicer/SliceableCharacterBase.h"

#include <utility>

namespace engine {

namespace {

class CharacterCut : public SliceJob {
 public:
  explicit CharacterCut(std::unique_ptr<FastCharacterComponentManager> manager) : manager_(std::move(manager)) {}
  void Compute() override { manager_->Compute(); }
  SliceResult Apply() override { return manager_->Apply(); }

 private:
  std::unique_ptr<FastCharacterComponentManager> manager_;
};

}  // namespace

std::unique_ptr<SliceJob> SliceableCharacterBase::MakeJob(const Plane& plane) {
  SliceRequestData data = PrepareData(plane);
  // A character declines a cut by returning data without a manager.
  if (!data.manager) return nullptr;
  return std::make_unique<CharacterCut>(std::move(data.manager));
}

}  // namespace engine
