/*
 * Builds colour and alpha tweens whose callbacks go through the renderer's MaterialColor, so
 * whichever callback runs first gives the object its own material.
 */
#include "engine/render/MaterialTweens.h"

#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace engine {

TweenHandle TweenMaterialColor(Renderer& renderer, const Color& to, float duration) {
  Renderer* r = &renderer;
  // The callbacks hold a bare pointer, valid only while the renderer lives.
  return TweenColor(
      renderer, [r] { return r->MaterialColor(); }, [r](const Color& c) { r->MaterialColor(c); }, to, duration);
}

TweenHandle TweenMaterialAlpha(Renderer& renderer, float to, float duration) {
  Renderer* r = &renderer;
  return TweenAlpha(
      renderer, [r] { return r->MaterialColor(); }, [r](const Color& c) { r->MaterialColor(c); }, to, duration);
}

}  // namespace engine
