#pragma once

#include <memory>

#include "engine/platform/SettingsStore.h"

namespace engine {

// A settings store that hands everything to another one. Derive from it to watch or change a few
// operations (tracing the writes, refusing them in a test) and leave the rest as the inner store does.
class ForwardingSettingsStore : public SettingsStore {
 public:
  explicit ForwardingSettingsStore(std::shared_ptr<SettingsStore> inner) : inner_(std::move(inner)) {}

  int GetInt(std::string_view key, int fallback = 0) override { return inner_->GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback = 0.0f) override { return inner_->GetFloat(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback = {}) override {
    return inner_->GetString(key, fallback);
  }
  bool SetInt(std::string_view key, int value) override { return inner_->SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return inner_->SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override { return inner_->SetString(key, value); }
  bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
  std::optional<SettingKind> KindOf(std::string_view key) override { return inner_->KindOf(key); }
  bool CopyKey(std::string_view from, std::string_view to) override { return inner_->CopyKey(from, to); }
  bool DeleteKey(std::string_view key) override { return inner_->DeleteKey(key); }
  bool DeleteAll() override { return inner_->DeleteAll(); }
  bool Save() override { return inner_->Save(); }
  std::vector<std::string> Keys() override { return inner_->Keys(); }

  SettingsStore& Inner() { return *inner_; }

 private:
  std::shared_ptr<SettingsStore> inner_;
};

}  // namespace engine
