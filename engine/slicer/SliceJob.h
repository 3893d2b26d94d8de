#pragma once

#include "engine/slicer/SliceResult.h"

namespace engine {

// The work of one cut, in three steps: made on the main thread from the scene (copying all the
// geometry needs), computed on any thread without touching the scene, applied on the main thread.
class SliceJob {
 public:
  virtual ~SliceJob() = default;
  virtual void Compute() = 0;
  virtual SliceResult Apply() = 0;
};

}  // namespace engine
