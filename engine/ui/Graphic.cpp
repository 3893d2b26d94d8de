/*
 * Combines a graphic's own colour with the fade groups over it and leaves hit testing to the
 * RectTransform on the same object; without one, no point hits.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Graphic::EffectiveAlpha() const { return color_.a * FadeGroup::AlphaAt(*gameObject()); }

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

// RaycastTarget is not consulted here, so callers have to check it themselves.
bool Graphic::HitTest(const Vec2& screenPoint) const {
  const RectTransform* rect = Rect();
  return rect && rect->Contains(screenPoint);
}

}  // namespace engine
