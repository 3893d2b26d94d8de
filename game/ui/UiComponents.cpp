/*
 * Registers the HUD and screen component types in one call. RegisterUiComponents passes the
 * registry to each class's static RegisterType, which adds that class's entry; the tutorial
 * classes show the shape, a type name plus the content fields. A further component of this group
 * needs its include above and a line in this function.
 */
#include "game/ui/UiComponents.h"

#include "game/ui/CanvasGroupUI.h"
#include "game/ui/Coin.h"
#include "game/ui/CoinMove.h"
#include "game/ui/CoinsForm.h"
#include "game/ui/GameSounds.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/MiniSceneHelper.h"
#include "game/ui/PerfectController.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/RunProgress.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/Spliter.h"
#include "game/ui/StageDemoForm.h"
#include "game/ui/StageProgress.h"
#include "game/ui/StarsUI.h"
#include "game/ui/StartForm.h"
#include "game/ui/TutorialController.h"
#include "game/ui/TutorialItem.h"
#include "game/ui/TutorialStarter.h"
#include "game/ui/Tutorial_HoldToMove.h"
#include "game/ui/Tutorial_Swipe.h"
#include "game/ui/Tutorial_TapToPlay.h"
#include "game/ui/Tutorial_TypeText.h"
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
  SettingsUI::RegisterType(registry);
  // The base item has no content fields, and each kind below lists its own, since their
  // RegisterType functions do not call this one.
  Vantle::UI::TutorialItem::RegisterType(registry);
  Vantle::UI::Tutorial_HoldToMove::RegisterType(registry);
  Vantle::UI::Tutorial_Swipe::RegisterType(registry);
  Vantle::UI::Tutorial_TapToPlay::RegisterType(registry);
  Vantle::UI::Tutorial_TypeText::RegisterType(registry);
  Vantle::UI::TutorialController::RegisterType(registry);
  // This class is in the global namespace, unlike the other tutorial classes. Its `item` field can
  // refer to any of the four hint kinds above, as they derive from TutorialItem.
  TutorialStarter::RegisterType(registry);
  Vantle::UI::ProgressBar::RegisterType(registry);
  RunProgress::RegisterType(registry);
  StageDemoForm::RegisterType(registry);
  StageProgress::RegisterType(registry);
  Vantle::UI::StarsUI::RegisterType(registry);
  MiniSceneHelper::RegisterType(registry);
  Spliter::RegisterType(registry);
  GameSounds::RegisterType(registry);
}
