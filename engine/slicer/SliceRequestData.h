#pragma once

#include <memory>

#include "engine/slicer/FastCharacterComponentManager.h"
#include "engine/slicer/Plane.h"

namespace engine {

// What a sliceable character prepares for one cut: the plane and the manager that knows which parts
// and volumes to split. A request data without a manager cuts nothing.
struct SliceRequestData {
  Plane plane;
  std::unique_ptr<FastCharacterComponentManager> manager;
};

}  // namespace engine
