#include "game/analytics/AnalyticsHelper.h"

bool AnalyticsHelper::_levelWasStarted = false;

void AnalyticsHelper::Init() { _levelWasStarted = false; }
void AnalyticsHelper::StartLevel() { _levelWasStarted = true; }
void AnalyticsHelper::CompleteLevel() { _levelWasStarted = false; }
void AnalyticsHelper::FailLevel() { _levelWasStarted = false; }
int AnalyticsHelper::GetCurrentLevelIndex() { return 1; }
std::string AnalyticsHelper::GetCurrentLevelName() { return "Level_1"; }
void AnalyticsHelper::IncrementLevel() {}
