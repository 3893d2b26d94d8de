#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

// Makes its UI element a press target that does nothing itself, so presses there stop at it.
class StartPlayJostick : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerEnter(const engine::PointerEventData& eventData);
  const char* TypeName() const override { return "StartPlayJostick"; }
};
