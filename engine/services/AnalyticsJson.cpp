#include "engine/services/AnalyticsJson.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Stored properties are ours, but the file may have been damaged: anything that does not read back
// as an object is carried as text.
Json ParseProperties(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Json(text);
  return j;
}

Json EventJson(const QueuedEvent& e) {
  Json j;
  j["seq"] = e.sequence;
  j["stream"] = e.stream;
  j["name"] = e.name;
  j["properties"] = ParseProperties(e.properties);
  j["time"] = e.timeMs;
  return j;
}

}  // namespace

std::string PropertiesToJson(const AnalyticsProperties& properties) {
  Json j = Json::object();
  for (const auto& entry : properties.Entries()) {
    std::visit([&](const auto& v) { j[entry.first] = v; }, entry.second.Get());
  }
  return Dump(j);
}

std::string EventToJsonLine(const QueuedEvent& event) { return Dump(EventJson(event)); }

std::string BatchToJson(const std::vector<QueuedEvent>& events) {
  Json list = Json::array();
  for (const auto& e : events) {
    Json j = EventJson(e);
    j["session_id"] = e.sessionId;
    j["device_id"] = e.deviceId;
    list.push_back(std::move(j));
  }
  Json body;
  body["events"] = std::move(list);
  return Dump(body);
}

}  // namespace engine
