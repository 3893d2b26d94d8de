#pragma once

#include <string>
#include <vector>

#include "engine/services/AnalyticsProperties.h"
#include "engine/services/QueuedEvent.h"

namespace engine {

// JSON forms of analytics data. Text that is not valid UTF-8 is replaced, never rejected, so no event
// can fail to be written.

// A JSON object, its keys in the properties' order.
std::string PropertiesToJson(const AnalyticsProperties& properties);

// One line for testers: name, properties, stream, time (and the sequence number).
std::string EventToJsonLine(const QueuedEvent& event);

// The body of one upload: {"events": [...]}, every field of each event.
std::string BatchToJson(const std::vector<QueuedEvent>& events);

}  // namespace engine
