#include "game/ui/WinUI.h"

#include "engine/content/ComponentType.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/flow/GameC.h"

void WinUI::Awake() {
  CanvasGroupUI::Awake();
  // The continue button hides the screen.
  if (button) {
    button->OnClick.Add(this, &WinUI::Hide);
    _wiredButton = button;
  }
}

void WinUI::OnDestroy() {
  if (_wiredButton) _wiredButton->OnClick.Remove(this, &WinUI::Hide);
}

void WinUI::Show() {
  CanvasGroupUI::Show();
  if (button) button->Interactable(true);
  for (auto& effect : effects) {
    if (effect) effect->Play();
  }
}

void WinUI::Hide() {
  CanvasGroupUI::Hide();
  // Disarmed before the next level starts, so a second press within the fade reaches nothing.
  if (button) button->Interactable(false);
  if (GameC* game = GameC::Instance()) game->NextLevel();
}

void WinUI::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<WinUI>("WinUI")
                   .Field("fadeTime", &WinUI::fadeTime)
                   .Field("effects", &WinUI::effects)
                   .Field("button", &WinUI::button));
}
