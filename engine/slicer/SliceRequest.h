#pragma once

#include "engine/slicer/Plane.h"
#include "engine/slicer/SliceResult.h"

namespace engine {

// One cut asked of a sliceable component. A non-zero `sliceId` equal to the id of the last request the
// same component accepted is ignored, so one swing reaching an object through several contacts cuts
// it once; 0 is never ignored. `onComplete` may be empty.
struct SliceRequest {
  Plane plane;
  int sliceId = 0;
  SliceCallback onComplete;
};

}  // namespace engine
