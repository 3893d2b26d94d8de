#include "engine/render/Renderer.h"

namespace engine {

void Renderer::SharedMaterial(MaterialPtr material) {
  shared_ = std::move(material);
  own_.reset();
}

Material& Renderer::OwnMaterial() {
  if (!own_) own_ = shared_ ? std::make_unique<Material>(*shared_) : std::make_unique<Material>();
  return *own_;
}

Color Renderer::MaterialColor() { return OwnMaterial().color; }

void Renderer::MaterialColor(const Color& color) { OwnMaterial().color = color; }

}  // namespace engine
