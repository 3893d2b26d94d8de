#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/ForwardingSettingsStore.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/services/AnalyticsServices.h"

namespace analytics_test {

// A settings store that several runs of the game share, as the device's store outlives each run.
class SharedStore : public engine::ForwardingSettingsStore {
 public:
  explicit SharedStore(std::shared_ptr<engine::MemorySettingsStore> s) : ForwardingSettingsStore(std::move(s)) {}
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
