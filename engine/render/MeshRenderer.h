#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class ComponentRegistry;

// A renderer of a named mesh asset; the front-end resolves the name.
class MeshRenderer : public Renderer {
 public:
  const std::string& Mesh() const { return mesh_; }
  void Mesh(std::string name) { mesh_ = std::move(name); }

  // Content: "Mesh", "Material" (a name) and "Color": every object loaded from content gets a shared
  // material of that name and colour unless code set one before it woke.
  static void RegisterType(ComponentRegistry& registry);

  void Awake() override;
  const char* TypeName() const override { return "MeshRenderer"; }

 private:
  std::string mesh_;
  std::string materialName_ = "Default";
  Color materialColor_ = Color::White();
};

}  // namespace engine
