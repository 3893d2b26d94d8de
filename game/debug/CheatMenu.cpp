/*
 * Connects the cheat panel's buttons to operations on the game, the settings store and the panel
 * itself. Awake records each connection it makes in `_bound`, and OnDestroy walks that record to
 * undo them.
 */
#include "game/debug/CheatMenu.h"

#include <iterator>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/flow/GameC.h"
#include "game/save/SaveLoadSystem.h"

void CheatMenu::Awake() {
  // `_bound` has one slot per row of this table, so a new row needs a larger `_bound` as well.
  const Binding wanted[] = {{winButton, &CheatMenu::Win},
                            {loseButton, &CheatMenu::Lose},
                            {clearPrefsButton, &CheatMenu::ClearPrefs},
                            {closeMenuButton, &CheatMenu::CloseMenu},
                            {changeFPSButton, &CheatMenu::ChangeFPS}};
  for (size_t i = 0; i < std::size(wanted); ++i) {
    if (engine::Button* button = wanted[i].button.Get()) {
      button->OnClick.Add(this, wanted[i].operation);
      // The copy lets OnDestroy unhook the very button hooked here, even if the content field has
      // changed since. A button left out keeps an empty slot, which OnDestroy passes over.
      _bound[i] = wanted[i];
    }
  }
}

void CheatMenu::OnDestroy() {
  for (Binding& binding : _bound) {
    if (engine::Button* button = binding.button.Get()) button->OnClick.Remove(this, binding.operation);
  }
}

// Win and Lose do nothing when there is no game instance to end a level in.
void CheatMenu::Win() {
  if (GameC* game = GameC::Instance()) game->LevelEnd(true);
}

void CheatMenu::Lose() {
  if (GameC* game = GameC::Instance()) game->LevelEnd(false);
}

void CheatMenu::ClearPrefs() {
  engine::SettingsStore& store = engine().GetSystem<engine::Platform>().Store();
  store.DeleteAll();
  store.Save();
  // A change from just before the wipe would otherwise bring the old document back a moment later.
  if (SaveLoadSystem* saves = SaveLoadSystem::Instance()) saves->ForgetPendingSave();
}

void CheatMenu::CloseMenu() { gameObject()->SetActive(false); }

void CheatMenu::ChangeFPS() {}

void CheatMenu::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<CheatMenu>("CheatMenu")
                   .Field("winButton", &CheatMenu::winButton)
                   .Field("loseButton", &CheatMenu::loseButton)
                   .Field("clearPrefsButton", &CheatMenu::clearPrefsButton)
                   .Field("closeMenuButton", &CheatMenu::closeMenuButton)
                   .Field("changeFPSButton", &CheatMenu::changeFPSButton));
}
