/*
 * Reports each level attempt as a start followed by a completion or a failure, named after a
 * counter kept in the settings store. A flag pairs the calls, so an end without a start is
 * ignored. A win touches both the save and this counter, so CompleteLevelAhead leaves a note
 * before the save, CompleteLevel removes it, and Init settles one left by an interrupted run.
 */
#include "game/analytics/AnalyticsHelper.h"

#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/services/AnalyticsServices.h"
#include "game/analytics/QueuedEvents.h"
#include "game/save/SLS.h"

namespace {

constexpr const char* kLevelKey = "AH_GA_Level";
constexpr const char* kCategory = "Analytics";
constexpr const char* kGamePart = "Game";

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
  _levelWasStarted = false;
  services->Progression().Initialize();
  engine::SocialClient& social = services->Social();
  // Activation is sent exactly once per Init call on either path: directly when the client is
  // ready, otherwise from its initialisation callback.
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    // The callback is kept by the social client itself, so the client outlives it.
    social.Init([&social] { social.ActivateApp(); });
  }
  services->DevLog().Log("Init", "", kCategory, engine::DevLogColor::Green);
  FinishKilledCompletion();
}

namespace {

int StoredLevel() {
  const SaveLoadData* data = SLS::Data();
  return data ? data->Game.Level.Value() : 0;
}

// Must have the same parts as the completion event queued below, or the comparison in
// FinishKilledCompletion would not recognise it and would queue it twice.
engine::AnalyticsProperties CompleteProperties(const std::string& name) {
  return {{"part1", kGamePart}, {"part2", name}};
}

}  // namespace

void AnalyticsHelper::CompleteLevelAhead() {
  auto* store = Store();
  if (!Services() || !store || !_levelWasStarted) return;
  // With the counter at 4 and the stored level at 3, the note reads "4:3".
  store->SetString(kCompletingKey, std::to_string(GetCurrentLevelIndex()) + ":" + std::to_string(StoredLevel()));
}

void AnalyticsHelper::FinishKilledCompletion() {
  auto* services = Services();
  auto* store = Store();
  if (!services || !store || !store->HasKey(kCompletingKey)) return;
  int counter = 0;
  int before = 0;
  const std::string note = store->GetString(kCompletingKey);
  const bool readable = std::sscanf(note.c_str(), "%d:%d", &counter, &before) == 2;
  // Killed before the save: the level was not kept and is played again, its completion still to come.
  if (readable && StoredLevel() > before && GetCurrentLevelIndex() == counter) {
    // For the note "4:3", a stored level of 4 and a counter still at 4 mean the win was saved but
    // not counted: Level_4 is queued unless the newest completion already carries it, and the
    // counter becomes 5. Had the counter already reached 5, nothing would be sent or raised.
    const std::string name = "Level_" + std::to_string(counter);
    const auto queued = queued_events::Newest(*services, engine::ProgressionClient::kStream, "complete");
    if (!queued || !queued_events::Carries(*queued, "complete", CompleteProperties(name))) {
      services->DevLog().Log("CompleteLevel", name, kCategory, engine::DevLogColor::Green);
      services->Progression().AddProgressionEvent(engine::ProgressionStatus::Complete, kGamePart, name);
    }
    IncrementLevel();
  }
  // Removed last, so a run killed during the steps above can repeat them. Unreadable and outdated
  // notes are dropped here too.
  store->DeleteKey(kCompletingKey);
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
  const std::string name = GetCurrentLevelName();
  services->DevLog().Log("CompleteLevel", name, kCategory, engine::DevLogColor::Green);
  services->Progression().AddProgressionEvent(engine::ProgressionStatus::Complete, kGamePart, name);
  // Raised after the event is queued, because the event's name comes from the current counter;
  // FinishKilledCompletion also relies on this order.
  IncrementLevel();
  _levelWasStarted = false;
  if (auto* store = Store(); store && store->HasKey(kCompletingKey)) store->DeleteKey(kCompletingKey);
}

void AnalyticsHelper::FailLevel() {
  auto* services = Services();
  if (!services || !_levelWasStarted) return;
  const std::string name = GetCurrentLevelName();
  services->DevLog().Log("FailLevel", name, kCategory, engine::DevLogColor::Green);
  services->Progression().AddProgressionEvent(engine::ProgressionStatus::Fail, kGamePart, name);
  // The counter is left alone, so the next attempt is reported under the same level name.
  _levelWasStarted = false;
}

int AnalyticsHelper::GetCurrentLevelIndex() {
  auto* store = Store();
  // Counting starts at 1, so after three completions the value is 4: the number of the level being
  // played.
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
  store->Save();
}
