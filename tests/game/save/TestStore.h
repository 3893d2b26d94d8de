#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/MemorySettingsStore.h"

namespace test_support {

// A settings store whose contents outlive the engine that uses it (so a second engine can read what
// the first one wrote), and which records every write of the save document.
class TestStore : public engine::SettingsStore {
 public:
  struct Shared {
    engine::MemorySettingsStore values;
    std::vector<std::string> dataWrites;  // each string written under "Data", in order
    int flushes = 0;
  };

  explicit TestStore(std::shared_ptr<Shared> shared) : s_(std::move(shared)) {}

  int GetInt(std::string_view key, int fallback = 0) override { return s_->values.GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback = 0.0f) override { return s_->values.GetFloat(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback = {}) override {
    return s_->values.GetString(key, fallback);
  }
  void SetInt(std::string_view key, int value) override { s_->values.SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { s_->values.SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    if (key == "Data") s_->dataWrites.emplace_back(value);
    s_->values.SetString(key, value);
  }
  bool HasKey(std::string_view key) override { return s_->values.HasKey(key); }
  void DeleteKey(std::string_view key) override { s_->values.DeleteKey(key); }
  void DeleteAll() override { s_->values.DeleteAll(); }
  void Save() override { ++s_->flushes; }
  std::vector<std::string> Keys() override { return s_->values.Keys(); }

 private:
  std::shared_ptr<Shared> s_;
};

}  // namespace test_support
