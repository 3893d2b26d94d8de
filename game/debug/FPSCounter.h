#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Label;
}  // namespace engine

// A frame-rate label for testers: every frame it shows the whole frames per second of the engine's
// smoothed frame time ("{0}" with the number), on the label of its own object.
class FPSCounter : public engine::Component {
 public:
  // The rate shown last (0 until a frame time was seen).
  float AverageFramerate() const { return m_AverageFramerate; }

  void Awake() override;
  void Update() override;
  const char* TypeName() const override { return "FPSCounter"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::Label> m_Text;
  float m_AverageFramerate = 0.0f;
};
