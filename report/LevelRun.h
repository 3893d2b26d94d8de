#pragma once

#include "report/RunRecord.h"
#include "report/RunRequest.h"

namespace report {

// Plays one run in this process: the game boots headless from the request's content with a fresh
// profile kept in memory, starts at the requested level and the bot plays it until it ends (or the
// level's time limit is up, which loses it). Deterministic for a given request.
RunRecord PlayLevelRun(const RunRequest& request);

}  // namespace report
