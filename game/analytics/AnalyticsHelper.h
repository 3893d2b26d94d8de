#pragma once

#include <string>

#include "engine/core/EngineLocal.h"

// Reports level progression (start, complete, fail) to the progression analytics service, keeps the
// number of completed levels in the settings store ("AH_GA_Level") and records the app activation
// with the social platform at start. Static only; all calls come from the main thread and reach the
// running engine's services. Without a running engine every call does nothing.
class AnalyticsHelper {
 public:
  AnalyticsHelper() = delete;

  // A handler of the game session's initialisation event. It also starts the run unpaired: a level
  // end before the run's first StartLevel() reports nothing.
  static void Init();
  static void StartLevel();
  // Called right before a win is saved, when CompleteLevel() will follow it: notes in the store which
  // level is being completed, so that a run killed anywhere between the save, the completion event and
  // the raise of the counter is finished by the next run's Init() (see Init).
  static void CompleteLevelAhead();
  static void CompleteLevel();
  static void FailLevel();

  // The store key of that note: "<counter>:<stored level index before the win>".
  static constexpr const char* kCompletingKey = "AH_GA_Completing";

 private:
  // What Init() does with a note left by a killed run: when the save moved past the noted level, the
  // completion is queued unless the queue holds it already, and the counter raised unless it was.
  static void FinishKilledCompletion();
  static int GetCurrentLevelIndex();
  static std::string GetCurrentLevelName();
  static void IncrementLevel();

  static inline engine::EngineLocal<bool> _levelWasStarted{false};  // in the running engine
};
