#include "engine/platform/MemorySettingsStore.h"

namespace engine {

int MemorySettingsStore::GetInt(std::string_view key, int fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float MemorySettingsStore::GetFloat(std::string_view key, float fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

std::vector<std::string> MemorySettingsStore::Keys() {
  std::vector<std::string> out;
  for (auto& [k, v] : values_) out.push_back(k);
  return out;
}

}  // namespace engine
