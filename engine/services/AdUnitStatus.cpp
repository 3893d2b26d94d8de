/*
 * Builds the one-line text form of a unit's row from its four fields.
 */
#include "engine/services/AdUnitStatus.h"

namespace engine {

std::string AdUnitStatus::ToString() const {
  return label + ": " + state + ", retry attempt " + std::to_string(retryAttempt) + ", last error " + lastError;
}

}  // namespace engine
