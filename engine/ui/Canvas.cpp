/*
 * Turns the current screen size into one uniform scale and writes it, with a centred position,
 * onto the root canvas's own Transform. ScaleFactor derives the scale, Size divides the screen by
 * it, and Sync stores the result, so a new screen size, reference resolution or match reaches the
 * Transform only at the next Sync.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void Canvas::ReferenceResolution(const Vec2& size) {
  // The negated comparisons also reject NaN, which keeps the divisors in ScaleFactor positive.
  if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) return;
  referenceResolution_ = size;
}

void Canvas::MatchWidthOrHeight(float match) { match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f; }

float Canvas::ScaleFactor() const {
  const Vec2 screen = engine().GetSystem<InputState>().ScreenSize();
  // Blending in log space makes a screen twice as wide and half as tall come out at scale 1 for a
  // match of 0.5, which a linear blend would not.
  const float logWidth = std::log2(screen.x / referenceResolution_.x);
  // For a 720 x 1280 reference on a 1440 x 1280 screen the logs are 1 and 0: match 0 gives scale
  // 2, match 1 gives 1, and 0.5 gives about 1.41.
  const float logHeight = std::log2(screen.y / referenceResolution_.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

Vec2 Canvas::Size() const { return engine().GetSystem<InputState>().ScreenSize() / ScaleFactor(); }

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::Sync() const {
  if (!IsRootCanvas()) return;
  const Vec2 screen = engine().GetSystem<InputState>().ScreenSize();
  const float scale = ScaleFactor();
  Transform& t = transform();
  // RectTransform takes a root canvas's pivot as its centre, so the origin belongs at mid-screen.
  const Vec3 position(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
  const Vec3 scaleV(scale, scale, scale);
  // Writing only on a difference leaves an up-to-date Transform untouched, however often geometry
  // reads call this.
  if (t.LocalPosition() != position) t.LocalPosition(position);
  if (t.LocalScale() != scaleV) t.LocalScale(scaleV);
  if (t.LocalRotation() != Quat(1.0f, 0.0f, 0.0f, 0.0f)) t.LocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Canvas::OnEnable() { engine().GetSystem<UiEventSystem>().Register(*this); }

void Canvas::OnDisable() {
  if (auto* events = engine().FindSystem<UiEventSystem>()) events->Unregister(*this);
}

}  // namespace engine
