/*
 * Manages which material a renderer uses, copying the shared one only when an own material is
 * first needed.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::SharedMaterial(MaterialPtr material) {
  shared_ = std::move(material);
  // DrawnMaterial prefers the own copy, so keeping it would hide the new shared material.
  own_.reset();
}

Material& Renderer::OwnMaterial() {
  if (!own_) own_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
  return *own_;
}

void Renderer::ShareOwnMaterial(Renderer& from) {
  // Without this, `from` might have no own material to share yet.
  from.OwnMaterial();
  own_ = from.own_;
}

Color Renderer::MaterialColor() { return OwnMaterial().color; }

void Renderer::MaterialColor(const Color& color) { OwnMaterial().color = color; }

}  // namespace engine
