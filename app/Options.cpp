/*
 * Answers questions about a command's raw arguments by scanning the list anew for each one. The
 * number readers return the fallback for both a missing and a malformed value, but only the
 * malformed one adds an error, so Errors is complete only after every number has been read.
 */
#include "app/Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

const std::string* Options::Value(const std::string& name) const {
  // The last argument has nothing after it, so it cannot name a value. The first match wins: `--n
  // 1 --n 2` gives 1.
  for (size_t i = 0; i + 1 < args_.size(); ++i) {
    if (args_[i] == name) return &args_[i + 1];
  }
  return nullptr;
}

bool Options::Has(const std::string& name) const { return std::find(args_.begin(), args_.end(), name) != args_.end(); }

std::string Options::String(const std::string& name, const std::string& fallback) const {
  const std::string* v = Value(name);
  return v ? *v : fallback;
}

int Options::Int(const std::string& name, int fallback) {
  const std::string* v = Value(name);
  if (!v) return fallback;
  // strtol sets errno on overflow but does not clear it, so an older ERANGE would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(v->c_str(), &end, 10);
  if (v->empty() || *end != '\0' || errno == ERANGE || n < -2147483647L || n > 2147483647L) {
    errors_.push_back(name + " needs a whole number, not '" + *v + "'");
    return fallback;
  }
  return static_cast<int>(n);
}

float Options::Float(const std::string& name, float fallback) {
  const std::string* v = Value(name);
  if (!v) return fallback;
  char* end = nullptr;
  const float f = std::strtof(v->c_str(), &end);
  // Overflow such as "1e40" becomes infinity and is refused here.
  if (v->empty() || *end != '\0' || !std::isfinite(f)) {
    errors_.push_back(name + " needs a number, not '" + *v + "'");
    return fallback;
  }
  return f;
}

std::vector<std::string> Options::Positional(const std::vector<std::string>& optionsWithValues) const {
  std::vector<std::string> out;
  for (size_t i = 0; i < args_.size(); ++i) {
    if (std::find(optionsWithValues.begin(), optionsWithValues.end(), args_[i]) != optionsWithValues.end()) {
      // Steps over the option's value too: with `--seed` listed, `--seed 7 a` yields only `a`.
      ++i;
      continue;
    }
    if (args_[i].rfind("--", 0) == 0) continue;
    out.push_back(args_[i]);
  }
  return out;
}

}  // namespace app
