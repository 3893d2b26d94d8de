#pragma once

#include <memory>

#include "engine/slicer/SliceRequestData.h"
#include "engine/slicer/Sliceable.h"

namespace engine {

// Base of the characters that can be cut. A cut request (Slice) asks the character for its request
// data through PrepareData, on the main thread; the data's manager then does the cut (in the
// background when the slicer says so), and OnSliceFinished runs on the main thread once a cut has
// succeeded, after the slicer's OnPieceMade and before the request's callback.
//
//   class Dummy : public engine::SliceableCharacterBase {
//     engine::SliceRequestData PrepareData(const engine::Plane& plane) override {
//       return {plane, std::make_unique<engine::FastCharacterComponentManager>(*root, plane, volumes)};
//     }
//     void OnSliceFinished(const engine::SliceResult& result) override { ... }
//   };
class SliceableCharacterBase : public Sliceable {
 public:
  virtual SliceRequestData PrepareData(const Plane& plane) = 0;
  virtual void OnSliceFinished(const SliceResult& /*result*/) {}

 protected:
  std::unique_ptr<SliceJob> MakeJob(const Plane& plane) final;
  void Finished(const SliceResult& result) final { OnSliceFinished(result); }
};

}  // namespace engine
