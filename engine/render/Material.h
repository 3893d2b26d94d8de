#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {

class Texture;

// How a surface is drawn. Templates and content share one material among many objects; a renderer
// gives its object a copy of its own as soon as the object's colour is read or written (Renderer.h).
struct Material {
  std::string name = "Default";
  Color color = Color::White();
  std::shared_ptr<const Texture> mainTexture;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
