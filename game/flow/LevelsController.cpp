/*
 * Sits between the session and the level provider. A level start arrives in LoadLevel, is wrapped
 * and passed to the provider, whose loaded event comes back out as OnLevelLoaded. Awake and Start
 * subscribe to the two sources, and OnDestroy undoes both.
 */
#include "game/flow/LevelsController.h"

#include <string>

#include "engine/core/Log.h"
#include "game/flow/GameC.h"
#include "game/flow/ILevelProvider.h"

void LevelsController::Awake() {
  _instance.Claim(this);
  levelProvider = gameObject()->GetComponent<ILevelProvider>();
  if (!levelProvider) {
    engine::Log::Warning(kNoProviderWarning, this);
    return;
  }
  // The raw interface pointer cannot tell when the provider is destroyed; this Ref to the same
  // object can, and Provider() relies on it.
  providerComponent_ = dynamic_cast<engine::Component*>(levelProvider);
  levelProvider->LevelLoadedEvent().Add(this, &LevelsController::ProviderLoaded);
}

void LevelsController::Start() {
  if (GameC* game = GameC::Instance()) {
    game->OnLevelStart.Add(this, &LevelsController::LoadLevel);
    subscribedGame_ = game;
  } else {
    engine::Log::Warning("no game session to load levels for", this);
  }
}

void LevelsController::OnDestroy() {
  if (ILevelProvider* provider = Provider())
    provider->LevelLoadedEvent().Remove(this, &LevelsController::ProviderLoaded);
  // The cast holds because only Start fills subscribedGame_, and with a GameC.
  if (auto* game = static_cast<GameC*>(subscribedGame_.Get()))
    game->OnLevelStart.Remove(this, &LevelsController::LoadLevel);
}

ILevelProvider* LevelsController::Provider() const { return providerComponent_ ? levelProvider : nullptr; }

int LevelsController::LevelsCount() const {
  ILevelProvider* provider = Provider();
  return provider ? provider->LevelsCount() : 0;
}

void LevelsController::ProviderLoaded() { OnLevelLoaded.Invoke(); }

void LevelsController::LoadLevel(int levelNumber) {
  OnLevelLoadingStart.Invoke();
  ILevelProvider* provider = Provider();
  if (!provider) return;
  const int count = provider->LevelsCount();
  int number = levelNumber;
  // Guards the modulo against a division by zero; with no levels the index is passed on unwrapped.
  if (count > 0) {
    // With 5 levels, index 7 gives 2. The remainder keeps the sign of the index, so -1 stays -1
    // and becomes 4 below.
    number = levelNumber % count;
    if (number < 0) {
      // A negative index (set by hand) would reach past the first level; it wraps like any other.
      engine::Log::Warning("level index " + std::to_string(levelNumber) + " is negative; loading level " +
                               std::to_string(number + count),
                           this);
      number += count;
    }
  }
  provider->LoadLevel(number);
}
