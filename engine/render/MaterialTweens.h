#pragma once

#include "engine/core/Color.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Renderer;

// Colour tweens of a renderer's own material (made on first use, so the tween never reaches other
// objects that share the template's material). Aimed at the renderer: destroying it stops them.
TweenHandle TweenMaterialColor(Renderer& renderer, const Color& to, float duration);
TweenHandle TweenMaterialAlpha(Renderer& renderer, float to, float duration);

}  // namespace engine
