#pragma once

#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/slicer/ConvexSplit.h"
#include "engine/slicer/Plane.h"
#include "engine/slicer/SliceResult.h"
#include "engine/slicer/VolumeShape.h"

namespace engine {

class Collider;

// Knows which parts of a character go to which side of a cut and which volumes to split, for a
// character made of a root object and child parts (each may carry a collider and a body):
//
// - the parts are the root's children and every descendant carrying a collider or a body; each part
//   goes to the side of the plane its centre lies on (its collider's bounds centre, else its
//   position), taking along its descendants that are not parts themselves;
// - each given volume that the plane crosses is split: its two halves become new objects under the
//   two piece roots (see SlicePieces::Make) and the volume itself, with its body when nothing else
//   holds that body up, is removed from its part; a part left with no volume switches its renderers
//   off (its halves are what is seen of it now);
// - the two piece roots ("<root>_Positive", "<root>_Negative") stand where the root stood; every part
//   becomes a ragdoll part (a dynamic body if it had none, kinematic cleared); the root is destroyed.
//
// The character is cut only when both sides end up with something; either root is absent from the
// result when nothing lies on its side. A character with a Ragdoll is cut as its limbs: they take over
// first, and the volumes of the body that carried it while it lived are left out.
//
// Built on the main thread (it copies the placement of parts and volumes then); Compute touches only
// that copy and may run on any thread; Apply is for the main thread again.
class FastCharacterComponentManager {
 public:
  FastCharacterComponentManager(GameObject& root, const Plane& plane, std::span<const Ref<Collider>> volumes);
  FastCharacterComponentManager(GameObject& root, const Plane& plane, std::span<Collider* const> volumes);

  const Plane& GetPlane() const { return plane_; }

  void Compute();
  SliceResult Apply();

 private:
  struct Part {
    Ref<GameObject> object;
    Vec3 centre{0.0f};
    bool positive = true;
  };
  struct Volume {
    Ref<Collider> collider;
    VolumeShape shape;
    ConvexSplit split;
    float volume = 0.0f;
  };

  void Capture(GameObject& root, std::vector<Collider*> volumes);
  void CollectParts(GameObject& node, bool isChildOfRoot);

  Ref<GameObject> root_;
  Plane plane_;
  std::vector<Part> parts_;
  std::vector<Volume> volumes_;
};

}  // namespace engine
