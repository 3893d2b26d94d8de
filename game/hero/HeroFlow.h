#pragma once

#include "engine/core/Event.h"
#include "engine/core/Template.h"

// The hero's links to the session controller and the level loader, in one place: every call is
// skipped (or answers empty) while the singleton it needs is missing.
namespace hero_flow {

// GameC.Instance.LevelEnd(playerWin).
void LevelEnd(bool playerWin);
// GameC.Instance.OnLevelEnd, or nullptr.
engine::Event<bool>* OnLevelEnd();

// The templates held by LevelsController.Instance (empty without it).
engine::TemplatePtr PlayerPrefab();
engine::TemplatePtr StickPrefab();
engine::TemplatePtr StickBoxPrefab();
engine::TemplatePtr StickBoxFinishPrefab();

}  // namespace hero_flow
