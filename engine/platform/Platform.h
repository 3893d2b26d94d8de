#pragma once

#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ProfileLock.h"
#include "engine/platform/SettingsStore.h"

namespace engine {

class Engine;

// The device services the game talks to: the settings store, haptics, HTTP, the device identifier,
// whether the game runs inside an authoring environment and whether a tester runs it. Reach it with
// engine.GetSystem<Platform>(). Until the application installs real services, it answers with in-memory ones (nothing
// touches disk).
class Platform : public System {
 public:
  explicit Platform(Engine& engine);
  ~Platform() override;

  SettingsStore& Store();
  void SetStore(std::unique_ptr<SettingsStore> store);

  // The lock on the player's profile, held for as long as the engine lives (it goes after the store).
  void HoldProfileLock(std::unique_ptr<ProfileLock> lock) { profileLock_ = std::move(lock); }

  engine::Haptics& Haptics();
  void SetHaptics(std::unique_ptr<engine::Haptics> haptics);

  HttpClient& Http();
  void SetHttp(std::unique_ptr<HttpClient> http);

  // Stable for this machine and profile; never the raw machine identifier.
  const std::string& DeviceId();
  void SetDeviceId(std::string id) { deviceId_ = std::move(id); }

  bool IsEditor() const { return isEditor_; }
  void IsEditor(bool on) { isEditor_ = on; }

  // Tester mode: the testers' tools (the cheat hold, the QA console's button) are there only then. Set
  // by the application from its command line or the page's address, or by a test build's content.
  bool IsTester() const { return isTester_; }
  void IsTester(bool on) { isTester_ = on; }

  void Input() override;     // takes up finished background work (HTTP) on the main thread
  void Shutdown() override;  // flushes the store: whatever OnQuit handlers wrote reaches the disk

 private:
  std::unique_ptr<ProfileLock> profileLock_;  // declared first: released only once the store is closed
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<engine::Haptics> haptics_;
  std::unique_ptr<HttpClient> http_;
  std::string deviceId_;
  bool isEditor_ = false;
  bool isTester_ = false;
};

}  // namespace engine
