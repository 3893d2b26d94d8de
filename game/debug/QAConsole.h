#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class ComponentRegistry;
class InputField;
class Label;
}  // namespace engine

// The testers' console: a panel with a number field that jumps straight to a level scene of the scene
// list, around the game's level flow (no level start is announced and the level loader is not asked).
// Its own button shows and hides the panel.
//
// Only a whole number naming a level scene is taken (1 up to the last position of the scene list);
// anything else is refused with the reason in the panel's message label, and nothing is unloaded or
// stored.
class QAConsole : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::Button> showQAConsoleButton;
  engine::Ref<engine::GameObject> qaPanel;
  engine::Ref<engine::InputField> levelInputField;
  engine::Ref<engine::Button> loadLevelButton;
  engine::Ref<engine::Label> messageText;  // why a number was refused

  bool IsOpen() const { return isOpen; }

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "QAConsole"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void OpenConsole();
  void LoadLevel();
  void UnloadLogic(int levelNumber);
  void LoadLogic(int levelNumber);
  void Refuse(const std::string& why);

  bool isOpen = false;
  engine::Ref<engine::Button> _wiredShow;
  engine::Ref<engine::Button> _wiredLoad;
};
