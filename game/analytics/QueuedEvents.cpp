/*
 * Looks up the latest event of a name in one stream and tests an event against a name and
 * properties.
 */
#include "game/analytics/QueuedEvents.h"

#include "engine/services/AnalyticsJson.h"
#include "engine/services/AnalyticsServices.h"

namespace queued_events {

std::optional<engine::QueuedEvent> Newest(engine::AnalyticsServices& services, std::string_view stream,
                                          std::string_view name) {
  engine::EventQueue& queue = services.Queue();
  // Asking for the stream's full count fetches it whole, oldest first, so the reverse walk meets
  // the newest match first.
  const std::vector<engine::QueuedEvent> all = queue.Oldest(stream, queue.Count(stream));
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->name == name) return *it;
  }
  return std::nullopt;
}

bool Carries(const engine::QueuedEvent& event, std::string_view name, const engine::AnalyticsProperties& properties) {
  return event.name == name && event.properties == engine::PropertiesToJson(properties);
}

}  // namespace queued_events
