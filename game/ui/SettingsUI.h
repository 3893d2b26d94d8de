#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class ComponentRegistry;
class Image;
}  // namespace engine

// The settings panel of the screen canvas: a gear button that folds out a sound and a vibration
// toggle. Each toggle flips the player's stored choice and swaps its icon; the vibration toggle also
// switches the haptics on or off. Folding out and in is a 0.2 s fade of the panel's five graphics,
// always run in full from one end to the other.
class SettingsUI : public engine::Component {
 public:
  static constexpr float kFadeTime = 0.2f;

  // Content.
  std::string soundOn;
  std::string soundOff;
  std::string vibrationOn;
  std::string vibrationOff;
  engine::Ref<engine::Button> soundButton;
  engine::Ref<engine::Button> vibrationButton;
  engine::Ref<engine::Image> underlayImage;
  engine::Ref<engine::Image> settings;  // the gear; a button on its object opens and closes the panel
  engine::Ref<engine::Image> sound;
  engine::Ref<engine::Image> vibration;

  // True while the panel is open or opening.
  bool settingsOpened = false;

  // Shows the stored choices on the icons and applies the stored vibration choice to the haptics.
  void Init();
  // The gear: opens a closed panel, closes an open one.
  void OnClickOnSettings();
  void OnSoundClick();
  void OnVibrationClick();
  void ShowSettingsButton();
  // Hides the gear and closes the panel.
  void HideSettingsButton();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "SettingsUI"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Routine OpenClose(bool open);
  void SetAlpha(float alpha);
  void Wire(engine::Button* button, void (SettingsUI::*handler)(), engine::Ref<engine::Button>& wired);
  void Unwire(engine::Ref<engine::Button>& wired, void (SettingsUI::*handler)());

  engine::Ref<engine::Button> _wiredGear;
  engine::Ref<engine::Button> _wiredSound;
  engine::Ref<engine::Button> _wiredVibration;
};
