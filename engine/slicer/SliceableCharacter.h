#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/slicer/SliceableCharacterBase.h"

namespace engine {

class Collider;

// The ready-made sliceable character: its own object is the root, and the volumes a cut may split are
// those set with Volumes(), or every collider of the character when none are set. The cut character
// falls apart into two ragdoll pieces (see FastCharacterComponentManager).
class SliceableCharacter : public SliceableCharacterBase {
 public:
  const std::vector<Ref<Collider>>& Volumes() const { return volumes_; }
  void Volumes(std::vector<Ref<Collider>> volumes) { volumes_ = std::move(volumes); }

  SliceRequestData PrepareData(const Plane& plane) override;

  const char* TypeName() const override { return "SliceableCharacter"; }

 private:
  std::vector<Ref<Collider>> volumes_;
};

}  // namespace engine
