#pragma once

// Seconds before a unit loads again after `attempt` failed loads in a row (from 1): 2, 4, 8, 16, 32,
// then 64 from the sixth failure on.
float AdRetryDelay(int attempt);
