#pragma once

#include <string>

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
  static void CompleteLevel();
  static void FailLevel();

 private:
  static int GetCurrentLevelIndex();
  static std::string GetCurrentLevelName();
  static void IncrementLevel();

  static bool _levelWasStarted;
};
