/*
 * Owns the device services and creates a fallback on first use where none was installed, so
 * callers need no null check. Installing a service destroys the one before it, so references taken
 * earlier dangle and settings held only in memory are not carried over.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Engine.h"
#include "engine/platform/MemorySettingsStore.h"

namespace engine {

namespace {

class SilentHaptics : public engine::Haptics {
 public:
  void Play(HapticKind) override {}
  void Vibrate() override {}
  void DeviceVibrate() override {}
};

class OfflineHttp : public HttpClient {
 public:
  HttpRequest Head(const std::string&, float) override {
    auto response = std::make_shared<HttpResponse>();
    response->connectionError = true;
    response->error = "no HTTP client installed";
    auto op = AsyncOperation::Make();
    // Finished before it is returned, so a waiting routine needs no Poll to go on.
    op.Finish(false, response->error);
    return HttpRequest(op, response);
  }
  HttpRequest Post(const std::string& url, HttpPost, float timeoutSeconds) override {
    return Head(url, timeoutSeconds);
  }
  void Poll() override {}
};

}  // namespace

Platform::Platform(Engine&) {}
Platform::~Platform() = default;

SettingsStore& Platform::Store() {
  if (!store_) store_ = std::make_unique<MemorySettingsStore>();
  return *store_;
}

void Platform::SetStore(std::unique_ptr<SettingsStore> store) { store_ = std::move(store); }

engine::Haptics& Platform::Haptics() {
  if (!haptics_) haptics_ = std::make_unique<SilentHaptics>();
  return *haptics_;
}

void Platform::SetHaptics(std::unique_ptr<engine::Haptics> haptics) { haptics_ = std::move(haptics); }

HttpClient& Platform::Http() {
  if (!http_) http_ = std::make_unique<OfflineHttp>();
  return *http_;
}

void Platform::SetHttp(std::unique_ptr<HttpClient> http) { http_ = std::move(http); }

const std::string& Platform::DeviceId() {
  // Setting an empty identifier therefore also ends up as this text.
  if (deviceId_.empty()) deviceId_ = "local-device";
  return deviceId_;
}

void Platform::Input() {
  // Tests the pointer because Http() would create a client just to poll it.
  if (http_) http_->Poll();
}

void Platform::Shutdown() {
  if (store_) store_->Save();
}

}  // namespace engine
