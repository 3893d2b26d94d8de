/*
 * Connects three buttons to the stored sound and vibration settings and to a fade of the panel.
 * Awake subscribes the handlers and records the buttons, which OnDestroy uses to unsubscribe.
 * Start brings the icons and the haptics in line with the save data. Each toggle then writes the
 * flipped value before updating its icon, while the gear flips settingsOpened and starts
 * OpenClose.
 */
#include "game/ui/SettingsUI.h"

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/save/SLS.h"
#include "game/util/Extensions.h"
#include "game/util/Taptic.h"

namespace {

void Show(const engine::Ref<engine::Image>& icon, const std::string& sprite) {
  if (icon) icon->Sprite(sprite);
}

void SetActive(engine::Component* component, bool active) {
  if (component) component->gameObject()->SetActive(active);
}

}  // namespace

// The gear is given as an image, so its button is looked up on the same object; the two toggles
// are referenced directly.
void SettingsUI::Awake() {
  // The panel's presses land on the buttons of its graphics; content names the graphics.
  Wire(settings ? settings->GetComponent<engine::Button>() : nullptr, &SettingsUI::OnClickOnSettings, _wiredGear);
  Wire(soundButton.Get(), &SettingsUI::OnSoundClick, _wiredSound);
  Wire(vibrationButton.Get(), &SettingsUI::OnVibrationClick, _wiredVibration);
}

// Records the very button that received the handler, so Unwire reaches it even if the content
// field later points elsewhere. A missing button leaves the record empty.
void SettingsUI::Wire(engine::Button* button, void (SettingsUI::*handler)(), engine::Ref<engine::Button>& wired) {
  if (!button) return;
  button->OnClick.Add(this, handler);
  wired = button;
}

void SettingsUI::Unwire(engine::Ref<engine::Button>& wired, void (SettingsUI::*handler)()) {
  if (wired) wired->OnClick.Remove(this, handler);
  // Clearing the record turns a repeated Unwire into a no-op.
  wired.Reset();
}

void SettingsUI::OnDestroy() {
  Unwire(_wiredGear, &SettingsUI::OnClickOnSettings);
  Unwire(_wiredSound, &SettingsUI::OnSoundClick);
  Unwire(_wiredVibration, &SettingsUI::OnVibrationClick);
}

void SettingsUI::Start() { Init(); }

void SettingsUI::Init() {
  SaveLoadData* data = SLS::Data();
  // Without save data the icons and the haptics flag stay as they are.
  if (!data) return;
  const bool soundEnabled = data->Settings.SoundEnabled.Value();
  const bool vibrationEnabled = data->Settings.VibrationEnabled.Value();
  Show(sound, soundEnabled ? soundOn : soundOff);
  Show(vibration, vibrationEnabled ? vibrationOn : vibrationOff);
  // Applied at start so that the stored choice counts before the first click on the toggle.
  Taptic::tapticOn = vibrationEnabled;
}

void SettingsUI::OnSoundClick() {
  SaveLoadData* data = SLS::Data();
  if (!data) return;
  const bool old = data->Settings.SoundEnabled.Value();
  data->Settings.SoundEnabled.Value(!old);
  // The icon follows the new value, the opposite of `old`: switching off a sound that was on shows
  // soundOff.
  Show(sound, old ? soundOff : soundOn);
}

void SettingsUI::OnVibrationClick() {
  SaveLoadData* data = SLS::Data();
  if (!data) return;
  const bool old = data->Settings.VibrationEnabled.Value();
  data->Settings.VibrationEnabled.Value(!old);
  Show(vibration, old ? vibrationOff : vibrationOn);
  Taptic::tapticOn = !old;
}

void SettingsUI::OnClickOnSettings() {
  settingsOpened = !settingsOpened;
  // Two fades at once would both write the alpha each frame, so the running one is stopped first.
  // This ends every routine on the component, not just the fade.
  StopAllRoutines();
  StartRoutine(OpenClose(settingsOpened));
}

void SettingsUI::ShowSettingsButton() { SetActive(settings.Get(), true); }

void SettingsUI::HideSettingsButton() {
  SetActive(settings.Get(), false);
  // Recorded as closed so that the next gear press opens the panel.
  settingsOpened = false;
  StopAllRoutines();
  StartRoutine(OpenClose(false));
}

// Replaces only the alpha and keeps each graphic's own colour. Unassigned entries become null and
// are skipped.
void SettingsUI::SetAlpha(float alpha) {
  engine::Graphic* graphics[] = {
      sound.Get(),
      vibration.Get(),
      soundButton ? soundButton->GetComponent<engine::Image>() : nullptr,
      vibrationButton ? vibrationButton->GetComponent<engine::Image>() : nullptr,
      underlayImage.Get(),
  };
  for (engine::Graphic* graphic : graphics) {
    if (graphic) graphic->Color(Extensions::WithAlpha(graphic->Color(), alpha));
  }
}

engine::Routine SettingsUI::OpenClose(bool open) {
  float t = 0.0f;
  // The vibration button's object must be active before the fade in to be seen, and is switched
  // off only after the fade out has finished.
  if (open) SetActive(vibrationButton.Get(), true);
  // With 0.08 s frames, t reaches 0.08, 0.16 and 0.24, so an opening panel gets alpha 0.4, 0.8 and
  // 1.2 before the exact 1 is set.
  while (t < kFadeTime) {
    t += engine().Time().deltaTime();
    const float k = t / kFadeTime;
    // The last step may pass the end slightly; the exact end value follows on the next frame.
    SetAlpha(open ? k : 1.0f - k);
    co_await engine::NextFrame{};
  }
  SetAlpha(open ? 1.0f : 0.0f);
  if (!open) SetActive(vibrationButton.Get(), false);
}

void SettingsUI::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<SettingsUI>("SettingsUI")
                   .Sprite("soundOn", &SettingsUI::soundOn)
                   .Sprite("soundOff", &SettingsUI::soundOff)
                   .Sprite("vibrationOn", &SettingsUI::vibrationOn)
                   .Sprite("vibrationOff", &SettingsUI::vibrationOff)
                   .Field("soundButton", &SettingsUI::soundButton)
                   .Field("vibrationButton", &SettingsUI::vibrationButton)
                   .Field("underlayImage", &SettingsUI::underlayImage)
                   .Field("settings", &SettingsUI::settings)
                   .Field("sound", &SettingsUI::sound)
                   .Field("vibration", &SettingsUI::vibration));
}
