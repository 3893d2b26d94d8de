#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/services/AnalyticsServices.h"

namespace analytics_test {

// A settings store that several runs of the game share, as the device's store outlives each run.
class SharedStore : public engine::SettingsStore {
 public:
  explicit SharedStore(std::shared_ptr<engine::MemorySettingsStore> s) : s_(std::move(s)) {}
  int GetInt(std::string_view k, int f) override { return s_->GetInt(k, f); }
  float GetFloat(std::string_view k, float f) override { return s_->GetFloat(k, f); }
  std::string GetString(std::string_view k, std::string_view f) override { return s_->GetString(k, f); }
  void SetInt(std::string_view k, int v) override { s_->SetInt(k, v); }
  void SetFloat(std::string_view k, float v) override { s_->SetFloat(k, v); }
  void SetString(std::string_view k, std::string_view v) override { s_->SetString(k, v); }
  bool HasKey(std::string_view k) override { return s_->HasKey(k); }
  void DeleteKey(std::string_view k) override { s_->DeleteKey(k); }
  void DeleteAll() override { s_->DeleteAll(); }
  void Save() override { s_->Save(); }
  std::vector<std::string> Keys() override { return s_->Keys(); }

 private:
  std::shared_ptr<engine::MemorySettingsStore> s_;
};

// One run of the game on a device whose store is `store`.
struct GameRun {
  explicit GameRun(std::shared_ptr<engine::MemorySettingsStore> store) {
    auto& platform = engine.GetSystem<engine::Platform>();
    platform.SetStore(std::make_unique<SharedStore>(std::move(store)));
    platform.SetDeviceId("device-42");
  }

  engine::AnalyticsServices& Services() { return engine.GetSystem<engine::AnalyticsServices>(); }

  // "name {properties}" of each recorded event of a stream, oldest first.
  std::vector<std::string> Sent(std::string_view stream) {
    std::vector<std::string> out;
    for (const auto& e : Services().Recorded(stream)) out.push_back(e.name + " " + e.properties);
    return out;
  }

  engine::Engine engine;
};

using Lines = std::vector<std::string>;

}  // namespace analytics_test
