#include "game/ui/UiComponents.h"

#include "game/ui/CanvasGroupUI.h"
#include "game/ui/Coin.h"
#include "game/ui/CoinMove.h"
#include "game/ui/CoinsForm.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/PerfectController.h"
#include "game/ui/StartForm.h"
#include "game/ui/WinUI.h"

void RegisterUiComponents(engine::ComponentRegistry& registry) {
  PerfectController::RegisterType(registry);
  Vantle::UI::LevelUI::RegisterType(registry);
  CoinsForm::RegisterType(registry);
  Coin::RegisterType(registry);
  CoinMove::RegisterType(registry);
  CanvasGroupUI::RegisterType(registry);
  WinUI::RegisterType(registry);
  LoseUI::RegisterType(registry);
  StartForm::RegisterType(registry);
  LoadingScreen::RegisterType(registry);
  MenuUI::RegisterType(registry);
}
