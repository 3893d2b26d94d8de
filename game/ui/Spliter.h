#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class ComponentRegistry;
}

// A marker object that keeps the scene hierarchy flat: every frame it lets go of its children, which
// become top-level objects where they stand. Its colours, alignment and `extend` are for the tools
// that draw the marker in the scene's hierarchy; the game does not use them.
class Spliter : public engine::Component {
 public:
  const engine::Color& TextColor() const { return textColor; }
  const engine::Color& BackgroundColor() const { return backgroundColor; }
  engine::TextAnchor TextAlignment() const { return textAlignment; }
  bool Extend() const { return extend; }

  void Update() override;
  const char* TypeName() const override { return "Spliter"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Color textColor = engine::Color::White();
  engine::Color backgroundColor = engine::Color::Black();
  engine::TextAnchor textAlignment = engine::TextAnchor::MiddleCenter;
  bool extend = false;
};
