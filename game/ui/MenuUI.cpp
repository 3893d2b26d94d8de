/*
 * Turns game and loader events into screen changes. Awake claims the shared instance and wires the
 * restart button, Start waits for the session's initialisation, and Init then subscribes to the
 * level end and the loader. The loader's two events work as a pair: the first locks the restart
 * button and covers the screen, the second undoes both.
 */
#include "game/ui/MenuUI.h"

#include "engine/content/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelsController.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoseUI.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/WinUI.h"
#include "game/util/CoroutineTemplate.h"

void MenuUI::Awake() {
  _instance.Claim(this);
  // The in-level restart button restarts through the HUD.
  if (restartButton) {
    restartButton->OnClick.Add(this, &MenuUI::OnRestartPressed);
    // Remembers the button that was really subscribed, so OnDestroy can release it whatever
    // restartButton holds by then.
    _wiredRestart = restartButton;
  }
}

void MenuUI::Start() {
  if (GameC* game = GameC::Instance()) game->OnInitComplite.Add(this, &MenuUI::Init);
}

void MenuUI::OnDestroy() {
  if (GameC* game = GameC::Instance()) {
    game->OnInitComplite.Remove(this, &MenuUI::Init);
    game->OnLevelEnd.Remove(this, &MenuUI::OnLevelEnd);
  }
  if (LevelsController* levels = LevelsController::Instance()) {
    levels->OnLevelLoadingStart.Remove(this, &MenuUI::OnLevelLoadingStart);
    levels->OnLevelLoaded.Remove(this, &MenuUI::OnLevelLoaded);
  }
  if (_wiredRestart) _wiredRestart->OnClick.Remove(this, &MenuUI::OnRestartPressed);
}

::Vantle::UI::LevelUI* MenuUI::LevelUI() const { return levelUI.Get(); }

void MenuUI::Init() {
  if (GameC* game = GameC::Instance()) game->OnLevelEnd.Add(this, &MenuUI::OnLevelEnd);
  if (LevelsController* levels = LevelsController::Instance()) {
    levels->OnLevelLoadingStart.Add(this, &MenuUI::OnLevelLoadingStart);
    levels->OnLevelLoaded.Add(this, &MenuUI::OnLevelLoaded);
  }
}

void MenuUI::OnLevelEnd(bool playerWon) {
  // The two screens are different pointer types, so one is cast to the common base to give the
  // conditional a single type. Show is virtual, so the lose screen still arms its button.
  CanvasGroupUI* screen = playerWon ? static_cast<CanvasGroupUI*>(winUI.Get()) : loseUI.Get();
  if (screen) screen->Show();
}

void MenuUI::OnLevelLoadingStart() {
  // Locked until the level is loaded, so a press cannot ask for another restart in the middle of a
  // load.
  if (restartButton) restartButton->Interactable(false);
  if (engine::Image* cover = blackImage.Get()) {
    // A fade-out still running from an earlier load must not lift the new cover.
    cover->StopAllRoutines();
    // Replaces only the alpha, so the cover keeps the colour set in the content.
    cover->Color(cover->Color().WithAlpha(1.0f));
  }
}

void MenuUI::OnLevelLoaded() {
  if (restartButton) restartButton->Interactable(true);
  // The cover is passed as the fade's host as well as its image, which is why stopping the cover's
  // routines at the next load ends this fade.
  if (engine::Image* cover = blackImage.Get()) CoroutineTemplate::ChangeAlpha(*cover, 0.2f, *cover, 0.0f);
}

void MenuUI::OnRestartPressed() {
  // The HUD is looked up at the press, and without one the press does nothing.
  if (::Vantle::UI::LevelUI* hud = levelUI.Get()) hud->Restart();
}

void MenuUI::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<MenuUI>("MenuUI")
                   .Field("settingsUI", &MenuUI::settingsUI)
                   .Field("winUI", &MenuUI::winUI)
                   .Field("loseUI", &MenuUI::loseUI)
                   .Field("levelUI", &MenuUI::levelUI)
                   .Field("coinsUI", &MenuUI::coinsUI)
                   .Field("blackImage", &MenuUI::blackImage)
                   .Field("restartButton", &MenuUI::restartButton));
}
