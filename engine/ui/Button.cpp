/*
 * Sends pointer clicks and scripted clicks through the same check, so OnClick is raised under the
 * same conditions for both.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FadeGroup.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && FadeGroup::InteractableAt(*gameObject());
}

void Button::Click() {
  if (IsInteractable()) OnClick();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine
