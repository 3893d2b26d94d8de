/*
 * Keeps settings in a map from key to a variant, so a value carries its kind with it. Reads fall
 * back when the key is missing or holds another kind, and the setters share one insert-or-replace
 * path. Nothing reaches the disk; Save only counts its calls.
 */
#include "engine/platform/MemorySettingsStore.h"

namespace engine {

int MemorySettingsStore::GetInt(std::string_view key, int fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // No conversion takes place: after SetFloat("a", 2), GetInt("a", 5) gives 5.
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

// Replaces the whole variant, so a write may change a key's kind. A std::string key is built only
// for a new entry.
bool MemorySettingsStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  return true;
}

std::optional<SettingKind> MemorySettingsStore::KindOf(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return static_cast<SettingKind>(it->second.index());  // the variant's order is the kinds' order
}

bool MemorySettingsStore::CopyKey(std::string_view from, std::string_view to) {
  auto it = values_.find(from);
  // Copying a key onto itself is refused too, since the target exists.
  if (it == values_.end() || values_.count(to) != 0) return false;
  values_.emplace(std::string(to), it->second);
  return true;
}

bool MemorySettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // A missing key still counts as deleted.
  if (it != values_.end()) values_.erase(it);
  return true;
}

bool MemorySettingsStore::DeleteAll() {
  values_.clear();
  return true;
}

bool MemorySettingsStore::Save() {
  ++saves_;
  return true;
}

std::vector<std::string> MemorySettingsStore::Keys() {
  std::vector<std::string> out;
  for (auto& [k, v] : values_) out.push_back(k);
  return out;
}

}  // namespace engine
