#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class ComponentRegistry;
class Image;
}  // namespace engine
namespace Vantle::UI {
class LevelUI;
}
class LoseUI;
class SettingsUI;
class WinUI;

// The hub of the screen canvas. It shows the win or the lose screen when a level ends, snaps the black
// cover on when a level starts loading and fades it out when the level is ready, locks the in-level
// restart button meanwhile, and hands out the in-level HUD.
class MenuUI : public engine::Component {
 public:
  // The first live menu, or nullptr.
  static MenuUI* Instance() { return _instance.Get(); }

  // Content.
  engine::Ref<SettingsUI> settingsUI;  // the settings panel, held for the content
  engine::Ref<WinUI> winUI;
  engine::Ref<LoseUI> loseUI;
  engine::Ref<Vantle::UI::LevelUI> levelUI;
  engine::Ref<engine::GameObject> coinsUI;
  engine::Ref<engine::Image> blackImage;
  engine::Ref<engine::Button> restartButton;

  // The in-level HUD (null when the content sets none).
  ::Vantle::UI::LevelUI* LevelUI() const;

  // Subscribes to the level end and the level loader; runs on the session's initialisation.
  void Init();
  // Shows the win screen for a won level, the lose screen otherwise.
  void OnLevelEnd(bool playerWon);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "MenuUI"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void OnLevelLoadingStart();
  void OnLevelLoaded();
  void OnRestartPressed();

  engine::Ref<engine::Button> _wiredRestart;

  static inline engine::InstanceSlot<MenuUI> _instance;
};
