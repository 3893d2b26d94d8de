#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Draws its object with a material. The shared material may be used by any number of renderers (all
// the copies of one template, say); the object's own material is a copy made the first time the
// object's material or colour is asked for, read or write, so changing one enemy's colour never
// changes another's. A front-end draws Material() when the object has its own, else SharedMaterial().
class Renderer : public Component {
 public:
  const MaterialPtr& SharedMaterial() const { return shared_; }
  // Sets the shared material and drops the object's own copy.
  void SharedMaterial(MaterialPtr material);

  // The object's own material, made from the shared one (or a default white one) on first use.
  Material& OwnMaterial();
  // From now on draws with `from`'s own material, the very same one (made if need be): what changes
  // its colour changes both. The pieces a cut leaves share the material of what they were cut from,
  // so that its blink and its fading show on them too.
  void ShareOwnMaterial(Renderer& from);
  bool HasOwnMaterial() const { return own_ != nullptr; }
  // What is drawn: the object's own material if made, else the shared one (null when neither exists).
  const Material* DrawnMaterial() const { return own_ ? own_.get() : shared_.get(); }

  // The object's colour; both make the object's own material.
  Color MaterialColor();
  void MaterialColor(const Color& color);

  const char* TypeName() const override { return "Renderer"; }

 private:
  MaterialPtr shared_;
  std::shared_ptr<Material> own_;
};

}  // namespace engine
