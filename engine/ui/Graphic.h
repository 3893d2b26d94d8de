#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// Something drawn on a canvas: a colour and whether presses can land on it. Its rectangle is the
// RectTransform of its object.
class Graphic : public Component {
 public:
  const engine::Color& Color() const { return color_; }
  void Color(const engine::Color& c) { color_ = c; }
  // The colour's alpha alone; the other channels stay.
  float Alpha() const { return color_.a; }
  void Alpha(float a) { color_.a = a; }
  // The alpha it is drawn with: its own times every fading group above it.
  float EffectiveAlpha() const;

  bool RaycastTarget() const { return raycastTarget_; }
  void RaycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform* Rect() const;
  // Whether a press at this screen point lands on the graphic (inside its rectangle).
  bool HitTest(const Vec2& screenPoint) const;

  const char* TypeName() const override { return "Graphic"; }

 private:
  engine::Color color_ = engine::Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
