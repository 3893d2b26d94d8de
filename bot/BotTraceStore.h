#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SettingsStore.h"

namespace app {

// A settings store that passes everything to the real one and tells an observer about every write.
class BotTraceStore : public engine::SettingsStore {
 public:
  using Observer = std::function<void(std::string_view key, std::string_view value)>;

  BotTraceStore(std::unique_ptr<engine::SettingsStore> inner, Observer observer);

  int GetInt(std::string_view key, int fallback = 0) override;
  float GetFloat(std::string_view key, float fallback = 0.0f) override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override;
  std::vector<std::string> Keys() override;

 private:
  std::unique_ptr<engine::SettingsStore> inner_;
  Observer observer_;
};

}  // namespace app
