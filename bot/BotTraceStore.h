#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/ForwardingSettingsStore.h"

namespace bot {

// A settings store that passes everything to the real one and tells an observer about every write the
// store took.
class BotTraceStore : public engine::ForwardingSettingsStore {
 public:
  using Observer = std::function<void(std::string_view key, std::string_view value)>;

  BotTraceStore(std::unique_ptr<engine::SettingsStore> inner, Observer observer);

  bool SetInt(std::string_view key, int value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;

 private:
  Observer observer_;
};

}  // namespace bot
