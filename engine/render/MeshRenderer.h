#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class ComponentRegistry;
class GameObject;

// A renderer of a named mesh asset; the front-end resolves the name.
//
// With a bone set, the mesh is drawn where the bone stands (the bone's world placement, then this
// object's own local placement on top), not where this object stands: the parts of a character's
// skin sit on the limbs of the skeleton they dress, while switching the skin on and off stays one
// object's active flag. A part whose bone is gone (destroyed) or inactive is not drawn.
class MeshRenderer : public Renderer {
 public:
  const std::string& Mesh() const { return mesh_; }
  void Mesh(std::string name) { mesh_ = std::move(name); }

  GameObject* Bone() const { return bone_.Get(); }
  // Whether a bone was named, still there or not: a part whose bone is gone is gone with it.
  bool HasBone() const { return bone_.WasSet(); }
  void Bone(GameObject* bone) { bone_.Reset(bone); }

  // Content: "Mesh", "Material" (a name), "Color" and "Bone": every object loaded from content gets a
  // shared material of that name and colour unless code set one before it woke.
  static void RegisterType(ComponentRegistry& registry);

  void Awake() override;
  const char* TypeName() const override { return "MeshRenderer"; }

 private:
  std::string mesh_;
  Ref<GameObject> bone_;
  std::string materialName_ = "Default";
  Color materialColor_ = Color::White();
};

}  // namespace engine
