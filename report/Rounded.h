#pragma once

#include <cmath>

namespace report {

// A figure of the report to the millimetre or millisecond: what report.json holds, readable and
// still exact enough.
inline double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

}  // namespace report
