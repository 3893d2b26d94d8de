/*
 * Forwards calls to two singletons, with two tests in front of each call. At compile time
 * __has_include sets a macro if the singleton's header exists, and at run time the instance is
 * checked for null. If either test fails, the function does nothing or returns nullptr.
 */
#include "game/hero/HeroFlow.h"

#if __has_include("game/flow/GameC.h")
#include "game/flow/GameC.h"
#define HERO_FLOW_HAS_GAMEC 1
#endif
#if __has_include("game/flow/LevelsController.h")
#include "game/flow/LevelsController.h"
#define HERO_FLOW_HAS_LEVELS 1
#endif

namespace hero_flow {

// The attribute prevents an unused parameter warning when the GameC branch is compiled out.
void LevelEnd([[maybe_unused]] bool playerWin) {
#ifdef HERO_FLOW_HAS_GAMEC
  if (GameC* game = GameC::Instance()) game->LevelEnd(playerWin);
#endif
}

engine::Event<bool>* OnLevelEnd() {
#ifdef HERO_FLOW_HAS_GAMEC
  // This points into the live GameC, so it must not be kept beyond that instance's lifetime.
  if (GameC* game = GameC::Instance()) return &game->OnLevelEnd;
#endif
  return nullptr;
}

engine::TemplatePtr PlayerPrefab() {
#ifdef HERO_FLOW_HAS_LEVELS
  if (LevelsController* levels = LevelsController::Instance()) return levels->PlayerPrefab;
#endif
  return nullptr;
}

engine::TemplatePtr StickPrefab() {
#ifdef HERO_FLOW_HAS_LEVELS
  if (LevelsController* levels = LevelsController::Instance()) return levels->StickPrefab;
#endif
  return nullptr;
}

engine::TemplatePtr StickBoxPrefab() {
#ifdef HERO_FLOW_HAS_LEVELS
  if (LevelsController* levels = LevelsController::Instance()) return levels->StickBox;
#endif
  return nullptr;
}

engine::TemplatePtr StickBoxFinishPrefab() {
#ifdef HERO_FLOW_HAS_LEVELS
  if (LevelsController* levels = LevelsController::Instance()) return levels->StickBoxFinish;
#endif
  return nullptr;
}

}  // namespace hero_flow
