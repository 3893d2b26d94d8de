/*
 * Turns a count of failed loads into a capped, doubling delay.
 */
#include "game/ads/AdRetryDelay.h"

#include <algorithm>
#include <cmath>

// Attempt 3 gives 8; attempt 9 is clamped to 6 and gives 64.
float AdRetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, 6))); }
