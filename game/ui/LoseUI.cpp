/*
 * Adds a button and a level restart to the fading panel. Hide disarms the button as the fade-out
 * begins, so a second press cannot restart again, and requests the restart without waiting for the
 * fade.
 */
#include "game/ui/LoseUI.h"

#include "engine/content/ComponentType.h"
#include "engine/ui/Button.h"
#include "game/flow/GameC.h"

void LoseUI::Awake() {
  CanvasGroupUI::Awake();
  // The retry button hides the screen.
  if (button) {
    button->OnClick.Add(this, &LoseUI::Hide);
    // OnDestroy unsubscribes from this button even if the public reference has changed.
    _wiredButton = button;
  }
}

void LoseUI::OnDestroy() {
  if (_wiredButton) _wiredButton->OnClick.Remove(this, &LoseUI::Hide);
}

void LoseUI::Show() {
  CanvasGroupUI::Show();
  if (button) button->Interactable(true);
}

void LoseUI::Hide() {
  CanvasGroupUI::Hide();
  if (button) button->Interactable(false);
  if (GameC* game = GameC::Instance()) game->RestartLevel();
}

void LoseUI::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(
      engine::ComponentType<LoseUI>("LoseUI").Field("fadeTime", &LoseUI::fadeTime).Field("button", &LoseUI::button));
}
