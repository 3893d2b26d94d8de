/*
 * Builds CLI11 validators that look at an option's text before it is converted. In each lambda an
 * empty result accepts the value and any other text is the reason for refusing it.
 */
#include "app/OptionChecks.h"

#include <cmath>
#include <cstdlib>

#include "engine/platform/DataFolder.h"

namespace app {

CLI::Validator AValue() {
  return CLI::Validator(
      [](std::string& v) {
        if (v.empty()) return std::string("needs a value, not an empty one");
        // `--levels` is refused, while a bare `--` and single-dash text such as `-5` pass.
        if (v.size() > 2 && v[0] == '-' && v[1] == '-') return "needs a value, not the option " + v;
        return std::string();
      },
      "", "a value");
}

CLI::Validator Digits() {
  return CLI::Validator(
      [](std::string& v) {
        // Signs and spaces are refused too, so "+1" fails. Length is not checked here.
        const bool digits = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::string() : "'" + v + "' is not a whole number of 0 or more";
      },
      "", "digits");
}

CLI::Validator ExistingFolder() { return CLI::Validator(CLI::ExistingDirectory).description(""); }

CLI::Validator ProfileName() {
  return CLI::Validator(
      [](std::string& v) {
        return engine::IsValidProfileName(v) ? std::string()
                                             : "invalid profile name '" + v + "' (1 to 64 letters, digits, '-' or '_')";
      },
      "", "profile name");
}

CLI::Validator FiniteRange(double lo, double hi) {
  // Built once and captured by value, because the validator outlives this call.
  const std::string range = "[" + CLI::detail::to_string(lo) + " - " + CLI::detail::to_string(hi) + "]";
  return CLI::Validator(
      [lo, hi, range](std::string& v) {
        char* end = nullptr;
        const double d = std::strtod(v.c_str(), &end);
        // strtod reads "nan" and "inf" as complete numbers and turns "1e999" into infinity, so
        // isfinite is needed besides the end check, which catches "3s".
        if (v.empty() || *end != '\0' || !std::isfinite(d)) return "'" + v + "' is not a number";
        if (d < lo || d > hi) return "'" + v + "' is not in " + range;
        return std::string();
      },
      "", "finite range");
}

}  // namespace app
