#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/platform/SettingsStore.h"

namespace engine {

// A settings store that lives in memory only: the default until the application installs a real one,
// and handy in tests.
class MemorySettingsStore : public SettingsStore {
 public:
  int GetInt(std::string_view key, int fallback = 0) override;
  float GetFloat(std::string_view key, float fallback = 0.0f) override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) override;
  void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
  void SetFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value) override {
    values_[std::string(key)] = std::string(value);
  }
  bool HasKey(std::string_view key) override { return values_.count(std::string(key)) != 0; }
  void DeleteKey(std::string_view key) override { values_.erase(std::string(key)); }
  void DeleteAll() override { values_.clear(); }
  void Save() override { ++saves_; }
  std::vector<std::string> Keys() override;

  int SaveCount() const { return saves_; }

 private:
  std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
  int saves_ = 0;
};

}  // namespace engine
