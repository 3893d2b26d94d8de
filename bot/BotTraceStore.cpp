/*
 * Each write goes to the inner store first, and the observer hears of it only once it was
 * accepted, with numbers turned into text. An empty observer is allowed.
 */
#include "bot/BotTraceStore.h"

#include <utility>

namespace bot {

BotTraceStore::BotTraceStore(std::unique_ptr<engine::SettingsStore> inner, Observer observer)
    : ForwardingSettingsStore(std::move(inner)), observer_(std::move(observer)) {}

bool BotTraceStore::SetInt(std::string_view key, int value) {
  const bool taken = ForwardingSettingsStore::SetInt(key, value);
  if (taken && observer_) observer_(key, std::to_string(value));
  return taken;
}

// std::to_string prints six decimals, so 0.5 reaches the observer as "0.500000".
bool BotTraceStore::SetFloat(std::string_view key, float value) {
  const bool taken = ForwardingSettingsStore::SetFloat(key, value);
  if (taken && observer_) observer_(key, std::to_string(value));
  return taken;
}

bool BotTraceStore::SetString(std::string_view key, std::string_view value) {
  const bool taken = ForwardingSettingsStore::SetString(key, value);
  if (taken && observer_) observer_(key, value);
  return taken;
}

}  // namespace bot
