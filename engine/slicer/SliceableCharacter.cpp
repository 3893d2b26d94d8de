/*
 * Chooses the volumes a character cut works on; the fallback collider list is gathered afresh for
 * each request, so colliders added since the last cut are considered.
 */
#include "engine/slicer/SliceableCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SliceRequestData SliceableCharacter::PrepareData(const Plane& plane) {
  GameObject& root = *gameObject();
  if (!volumes_.empty()) {
    return {plane, std::make_unique<FastCharacterComponentManager>(root, plane, volumes_)};
  }
  const std::vector<Collider*> all = root.GetComponentsInChildren<Collider>(true);
  return {plane, std::make_unique<FastCharacterComponentManager>(root, plane, all)};
}

}  // namespace engine
