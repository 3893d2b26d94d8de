#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class FadeGroup;
}  // namespace engine

// A panel that fades in and out through the fading group on its own object. Show activates the panel
// and fades it in from the alpha it has; Hide fades it out and deactivates it when the fade ends. Each
// first stops whatever fade is running, so one cancels the other from the alpha reached.
class CanvasGroupUI : public engine::Component {
 public:
  // Content: seconds of a full fade.
  float fadeTime = 0.2f;

  virtual void Show();
  virtual void Hide();

  // The fading group of the panel's object (null when the object has none).
  engine::FadeGroup* CanvasGroup();

  void Awake() override;
  const char* TypeName() const override { return "CanvasGroupUI"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 protected:
  engine::Ref<engine::FadeGroup> canvasGroup;
};
