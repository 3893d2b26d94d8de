/*
 * Each call looks up the GameC or LevelsController singleton afresh and stores nothing, so an
 * answer reflects the instance present at that moment.
 */
#include "game/hero/HeroFlow.h"

#include "game/flow/GameC.h"
#include "game/flow/LevelsController.h"

namespace hero_flow {

void LevelEnd(bool playerWin) {
  if (GameC* game = GameC::Instance()) game->LevelEnd(playerWin);
}

// The event is a member of GameC, so the pointer must not outlive that instance.
engine::Event<bool>* OnLevelEnd() {
  if (GameC* game = GameC::Instance()) return &game->OnLevelEnd;
  return nullptr;
}

engine::TemplatePtr PlayerPrefab() {
  if (LevelsController* levels = LevelsController::Instance()) return levels->PlayerPrefab;
  return nullptr;
}

engine::TemplatePtr StickPrefab() {
  if (LevelsController* levels = LevelsController::Instance()) return levels->StickPrefab;
  return nullptr;
}

// With an empty template, StickBox::Start makes no run box and its Update returns early.
engine::TemplatePtr StickBoxPrefab() {
  if (LevelsController* levels = LevelsController::Instance()) return levels->StickBox;
  return nullptr;
}

engine::TemplatePtr StickBoxFinishPrefab() {
  if (LevelsController* levels = LevelsController::Instance()) return levels->StickBoxFinish;
  return nullptr;
}

}  // namespace hero_flow
