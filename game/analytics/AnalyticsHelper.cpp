/*
 * Reports level progression, with static functions that look up the current engine on each call.
 * StartLevel opens a level, and CompleteLevel or FailLevel closes it; a close without an open
 * level is ignored. The level number is kept in the settings store and moves on only when a level
 * is completed. Without a current engine nothing is reported or stored.
 */
#include "game/analytics/AnalyticsHelper.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/services/AnalyticsServices.h"

// True between StartLevel and the matching complete or fail, so each start yields at most one
// result.
bool AnalyticsHelper::_levelWasStarted = false;

namespace {

constexpr const char* kLevelKey = "AH_GA_Level";
constexpr const char* kCategory = "Analytics";
constexpr const char* kGamePart = "Game";

// Returns nullptr when no engine is running, which callers have to check.
engine::AnalyticsServices* Services() {
  engine::Engine* e = engine::Engine::Current();
  return e ? &e->GetSystem<engine::AnalyticsServices>() : nullptr;
}

engine::SettingsStore* Store() {
  engine::Engine* e = engine::Engine::Current();
  return e ? &e->GetSystem<engine::Platform>().Store() : nullptr;
}

}  // namespace

void AnalyticsHelper::Init() {
  auto* services = Services();
  if (!services) return;
  // The flag is static and can outlast an engine; clearing it stops a level left open earlier from
  // being closed in this run.
  _levelWasStarted = false;
  services->Progression().Initialize();
  engine::SocialClient& social = services->Social();
  if (social.IsInitialized()) {
    // Activation needs an initialised client, so it happens at once here and from the completion
    // callback otherwise.
    social.ActivateApp();
  } else {
    // The callback is kept by the social client itself, so the client outlives it.
    social.Init([&social] { social.ActivateApp(); });
  }
  services->DevLog().Log("Init", "", kCategory, engine::DevLogColor::Green);
}

void AnalyticsHelper::StartLevel() {
  auto* services = Services();
  if (!services) return;
  _levelWasStarted = true;
  const std::string name = GetCurrentLevelName();
  services->DevLog().Log("StartLevel", name, kCategory, engine::DevLogColor::Green);
  services->Progression().AddProgressionEvent(engine::ProgressionStatus::Start, kGamePart, name);
}

void AnalyticsHelper::CompleteLevel() {
  auto* services = Services();
  if (!services || !_levelWasStarted) return;
  // Read before IncrementLevel, so the log and the event name the level just finished: with 4
  // stored, Level_4 is reported and 5 is stored afterwards.
  const std::string name = GetCurrentLevelName();
  services->DevLog().Log("CompleteLevel", name, kCategory, engine::DevLogColor::Green);
  services->Progression().AddProgressionEvent(engine::ProgressionStatus::Complete, kGamePart, name);
  IncrementLevel();
  _levelWasStarted = false;
}

void AnalyticsHelper::FailLevel() {
  auto* services = Services();
  if (!services || !_levelWasStarted) return;
  const std::string name = GetCurrentLevelName();
  services->DevLog().Log("FailLevel", name, kCategory, engine::DevLogColor::Green);
  services->Progression().AddProgressionEvent(engine::ProgressionStatus::Fail, kGamePart, name);
  // The stored number is left alone, so the next attempt is reported under the same level name.
  _levelWasStarted = false;
}

int AnalyticsHelper::GetCurrentLevelIndex() {
  auto* store = Store();
  // Levels count from 1, which is also the answer when nothing is stored or no engine is running.
  return store ? store->GetInt(kLevelKey, 1) : 1;
}

std::string AnalyticsHelper::GetCurrentLevelName() { return "Level_" + std::to_string(GetCurrentLevelIndex()); }

void AnalyticsHelper::IncrementLevel() {
  auto* store = Store();
  if (!store) return;
  const int level = GetCurrentLevelIndex();
  // A damaged store could hold the largest int; the counter then stays put instead of overflowing.
  if (level == std::numeric_limits<int>::max()) return;
  store->SetInt(kLevelKey, level + 1);
  // Saved at once, so the new level number does not depend on a later save.
  store->Save();
}
