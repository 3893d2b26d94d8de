/*
 * Joins a problem's four parts with colons; the static dash outlives the lambda call, so returning
 * a reference works.
 */
#include "engine/content/ContentProblem.h"

namespace engine {

std::string ContentProblem::ToString() const {
  auto part = [](const std::string& s) -> const std::string& {
    static const std::string dash = "-";
    return s.empty() ? dash : s;
  };
  return part(file) + ": " + part(object) + ": " + part(field) + ": " + message;
}

}  // namespace engine
