#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// A renderer of a named mesh asset; the front-end resolves the name.
class MeshRenderer : public Renderer {
 public:
  const std::string& Mesh() const { return mesh_; }
  void Mesh(std::string name) { mesh_ = std::move(name); }

  const char* TypeName() const override { return "MeshRenderer"; }

 private:
  std::string mesh_;
};

}  // namespace engine
