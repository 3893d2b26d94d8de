#pragma once

#include <optional>
#include <string_view>

#include "engine/services/AnalyticsProperties.h"
#include "engine/services/QueuedEvent.h"

namespace engine {
class AnalyticsServices;
}

// A look into the analytics queue at start: a run killed between queuing an event and raising the
// counter that numbers it leaves the event queued and the counter behind; the next run finds the event
// there and raises the counter without queuing it again. (An event already uploaded is no longer in the
// queue: it is then queued once more, which repeats it but never loses one.)
namespace queued_events {

// The newest event of `stream` still queued whose name is `name`, if any.
std::optional<engine::QueuedEvent> Newest(engine::AnalyticsServices& services, std::string_view stream,
                                          std::string_view name);
// Whether `event` is named `name` and carries exactly `properties`.
bool Carries(const engine::QueuedEvent& event, std::string_view name, const engine::AnalyticsProperties& properties);

}  // namespace queued_events
