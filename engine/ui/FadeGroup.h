#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// One alpha for a panel and everything under it, with switches for whether the panel's buttons react
// and whether it takes pointer presses at all. Groups multiply: a graphic's drawn alpha is its own
// colour alpha times the alpha of every enabled group on its object and above it.
class FadeGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void Alpha(float alpha);  // clamped to [0, 1]; not-a-number reads as 0
  bool Interactable() const { return interactable_; }
  void Interactable(bool on) { interactable_ = on; }
  // A group that does not block lets presses pass through to whatever lies beneath it.
  bool BlocksPointer() const { return blocksPointer_; }
  void BlocksPointer(bool on) { blocksPointer_ = on; }

  // The product of the alphas of the enabled groups on `object` and its ancestors.
  static float AlphaAt(const GameObject& object);
  // False when an enabled group on `object` or above it is not interactable.
  static bool InteractableAt(const GameObject& object);

  const char* TypeName() const override { return "FadeGroup"; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksPointer_ = true;
};

}  // namespace engine
