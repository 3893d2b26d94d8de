/*
 * Answers fade queries by walking from an object up to its root, counting the object's own groups
 * and skipping disabled or destroyed ones. Nothing is cached, so a changed group or parent shows
 * in the next query.
 */
#include "engine/ui/FadeGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// NaN is tested first because clamp would pass it through.
void FadeGroup::Alpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

float FadeGroup::AlphaAt(const GameObject& object) {
  float alpha = 1.0f;
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    // Several groups on one object all count: 0.5 and 0.5 under a parent's 0.8 give 0.2.
    for (const auto& c : t->gameObject().Components()) {
      if (auto* g = dynamic_cast<const FadeGroup*>(c.get()); g && g->Enabled() && !g->IsDestroyed()) alpha *= g->alpha_;
    }
  }
  return alpha;
}

bool FadeGroup::InteractableAt(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    for (const auto& c : t->gameObject().Components()) {
      if (auto* g = dynamic_cast<const FadeGroup*>(c.get());
          g && g->Enabled() && !g->IsDestroyed() && !g->interactable_)
        return false;
    }
  }
  return true;
}

}  // namespace engine
