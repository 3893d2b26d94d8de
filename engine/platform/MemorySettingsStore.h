#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/platform/SettingsStore.h"

namespace engine {

// A settings store that lives in memory only: the default until the application installs a real one,
// and handy in tests. It takes every write.
class MemorySettingsStore : public SettingsStore {
 public:
  int GetInt(std::string_view key, int fallback = 0) override;
  float GetFloat(std::string_view key, float fallback = 0.0f) override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) override;
  bool SetInt(std::string_view key, int value) override { return Put(key, value); }
  bool SetFloat(std::string_view key, float value) override { return Put(key, value); }
  bool SetString(std::string_view key, std::string_view value) override { return Put(key, std::string(value)); }
  bool HasKey(std::string_view key) override { return values_.count(key) != 0; }
  std::optional<SettingKind> KindOf(std::string_view key) override;
  bool CopyKey(std::string_view from, std::string_view to) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  bool Save() override;
  std::vector<std::string> Keys() override;

  int SaveCount() const { return saves_; }

 private:
  using Value = std::variant<int, float, std::string>;
  bool Put(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
  int saves_ = 0;
};

}  // namespace engine
