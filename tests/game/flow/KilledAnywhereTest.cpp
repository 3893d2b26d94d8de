// A game killed at any moment loses no analytics event of its counted pairs (the run number with its
// session_started, and a won level's progression completion with the completed-level counter), nor
// queues one twice while it still waits in the queue. The
// first run is killed after its k-th write to the device (store or queue), for every k; the next run
// then starts from what was written, and the device is checked.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/platform/ForwardingSettingsStore.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/services/MemoryEventQueue.h"

namespace {

// What the device keeps between runs, and how many more writes the running game gets before it dies.
struct Device {
  std::shared_ptr<engine::MemorySettingsStore> store = std::make_shared<engine::MemorySettingsStore>();
  engine::MemoryEventQueue queue;
  int writesLeft = 1 << 30;
  int writes = 0;
  // Whether this write reaches the device; a dead game's writes go nowhere.
  bool Write() {
    if (writesLeft <= 0) return false;
    --writesLeft;
    ++writes;
    return true;
  }
};

class DeviceStore : public engine::ForwardingSettingsStore {
 public:
  explicit DeviceStore(Device& d) : ForwardingSettingsStore(d.store), d_(d) {}
  bool SetInt(std::string_view key, int value) override { return !d_.Write() || Inner().SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return !d_.Write() || Inner().SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override {
    return !d_.Write() || Inner().SetString(key, value);
  }
  bool DeleteKey(std::string_view key) override { return !d_.Write() || Inner().DeleteKey(key); }
  bool DeleteAll() override { return !d_.Write() || Inner().DeleteAll(); }

 private:
  Device& d_;
};

class DeviceQueue : public engine::EventQueue {
 public:
  explicit DeviceQueue(Device& d) : d_(d) {}
  bool Append(engine::QueuedEvent& event) override { return !d_.Write() || d_.queue.Append(event); }
  std::vector<engine::QueuedEvent> Oldest(std::string_view stream, std::size_t limit) const override {
    return d_.queue.Oldest(stream, limit);
  }
  bool Remove(const std::vector<std::int64_t>& sequences) override { return d_.queue.Remove(sequences); }
  std::size_t Count(std::string_view stream) const override { return d_.queue.Count(stream); }
  void SetStreamCap(std::size_t events) override { d_.queue.SetStreamCap(events); }
  std::size_t StreamCap() const override { return d_.queue.StreamCap(); }
  std::uint64_t Dropped(std::string_view stream) const override { return d_.queue.Dropped(stream); }

 private:
  Device& d_;
};

class KilledAnywhere : public flow_test::MainSceneTest {
 protected:
  // One run: boots, plays `wins` levels won one after the other, and ends (or dies on the way).
  void Run(Device& device, int wins) {
    Boot(std::nullopt, 12, std::make_unique<DeviceStore>(device));
    engine->GetSystem<engine::Platform>().SetDeviceId("device-7");
    engine->GetSystem<engine::AnalyticsServices>().SetQueue(std::make_unique<DeviceQueue>(device));
    RunUntilLoaded();
    for (int i = 0; i < wins; ++i) {
      Game().LevelEnd(true);
      Game().NextLevel();
      RunUntilLoaded();
    }
    engine.reset();
  }

  // What is wrong with what the device holds after the runs.
  static std::vector<std::string> Problems(Device& device) {
    std::vector<std::string> problems;
    std::set<int> sessions, completed;
    for (const auto& e : device.queue.Oldest({}, device.queue.Count({}))) {
      const auto p = nlohmann::json::parse(e.properties);
      // Nothing here is uploaded, so nothing needs to go twice either.
      if (e.name == "session_started" && !sessions.insert(p["session_count"].get<int>()).second) {
        problems.push_back("session_started queued twice: " + e.properties);
      }
      if (e.stream == "progression" && e.name == "complete" &&
          !completed.insert(std::stoi(p["part2"].get<std::string>().substr(6))).second) {
        problems.push_back("complete queued twice: " + e.properties);
      }
    }
    const int runs = device.store->GetInt("session_count", 1) - 1;
    for (int n = 1; n <= runs; ++n) {
      if (!sessions.count(n)) problems.push_back("session_started of run " + std::to_string(n) + " is lost");
    }
    const int counter = device.store->GetInt("AH_GA_Level", 1);
    for (int n = 1; n < counter; ++n) {
      if (!completed.count(n)) problems.push_back("the completion of Level_" + std::to_string(n) + " is lost");
    }
    if (!completed.empty() && *completed.rbegin() >= counter) {
      problems.push_back("AH_GA_Level " + std::to_string(counter) + " is behind the queued completion of Level_" +
                         std::to_string(*completed.rbegin()));
    }
    const auto save = nlohmann::json::parse(device.store->GetString("Data", "{}"));
    const int won = save.is_object() && save.contains("Game") ? save["Game"]["Level"]["Value"].get<int>() : 0;
    if (counter - 1 < won) {
      problems.push_back("the save kept " + std::to_string(won) + " wins, AH_GA_Level counts " +
                         std::to_string(counter - 1));
    }
    return problems;
  }
};

TEST_F(KilledAnywhere, AKillAfterAnyWriteLosesNoCountedEvent) {
  Device whole;
  Run(whole, 2);
  ASSERT_TRUE(Problems(whole).empty());
  const int writes = whole.writes;
  ASSERT_GT(writes, 6);
  for (int k = 0; k <= writes; ++k) {
    Device device;
    device.writesLeft = k;
    Run(device, 2);  // killed after its k-th write
    device.writesLeft = 1 << 30;
    Run(device, 1);  // the next launch, which wins one more
    for (const std::string& p : Problems(device)) ADD_FAILURE() << "killed after write " << k << ": " << p;
  }
}

}  // namespace
