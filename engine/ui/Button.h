#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// A pressable element. A press and release over the button raises OnClick, but only while it is
// interactable: its own flag is on, it is active and enabled, and no fading group above it is
// switched to not interactable. Presses land on it through a graphic on the same object or a child.
class Button : public Component, public IPointerClickHandler {
 public:
  bool Interactable() const { return interactable_; }
  void Interactable(bool on) { interactable_ = on; }
  // Whether a click would be taken now (see above).
  bool IsInteractable() const;

  // The same as a press and release over the button, for bots and scripts.
  void Click();

  void OnPointerClick(const PointerEventData& eventData) override;

  Event<> OnClick;

  const char* TypeName() const override { return "Button"; }

 private:
  bool interactable_ = true;
};

}  // namespace engine
