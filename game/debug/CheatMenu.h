#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class ComponentRegistry;
}  // namespace engine

// The testers' cheat panel: win or lose the running level at once, wipe the settings store, close the
// panel. Each button of the panel, set in the content, is bound to its operation when the panel is made.
class CheatMenu : public engine::Component {
 public:
  // Content: the panel's buttons (any may be left out).
  engine::Ref<engine::Button> winButton;
  engine::Ref<engine::Button> loseButton;
  engine::Ref<engine::Button> clearPrefsButton;
  engine::Ref<engine::Button> closeMenuButton;
  engine::Ref<engine::Button> changeFPSButton;

  // Ends the level as won, as a real win would.
  void Win();
  // Ends the level as lost.
  void Lose();
  // Deletes every key of the settings store, the save document included. The running game keeps its
  // document in memory, so a change made afterwards writes it back; one still waiting to be written
  // does not.
  void ClearPrefs();
  // Deactivates the panel.
  void CloseMenu();
  // Does nothing (the button is kept for the layout).
  void ChangeFPS();

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "CheatMenu"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  struct Binding {
    engine::Ref<engine::Button> button;
    void (CheatMenu::*operation)() = nullptr;
  };
  Binding _bound[5];
};
