#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AdService.h"

namespace ads_test {

// An ad service that writes down what it is asked, each call with the game time it came at
// ("LoadInterstitial inter-1 @2.017"), answers ready for the units a test marks ready, and raises a
// report only when the test says so.
class RecordingAdService : public engine::AdService {
 public:
  explicit RecordingAdService(engine::Engine& engine) : engine_(&engine) {}

  struct Call {
    std::string what;  // "LoadInterstitial inter-1"
    double time = 0.0;
  };
  std::vector<Call> calls;
  std::set<std::string> ready;  // units that answer ready
  std::string sdkKey;
  std::string userId;
  std::vector<std::string> dataProcessing{"unset"};

  void SetSdkKey(const std::string& key) override {
    sdkKey = key;
    Record("SetSdkKey");
  }
  void SetUserId(const std::string& id) override {
    userId = id;
    Record("SetUserId");
  }
  void InitializeSdk() override { Record("InitializeSdk"); }
  void LoadInterstitial(const std::string& id) override { Record("LoadInterstitial " + id); }
  bool IsInterstitialReady(const std::string& id) override { return ready.count(id) > 0; }
  void ShowInterstitial(const std::string& id) override { Record("ShowInterstitial " + id); }
  void LoadRewardedAd(const std::string& id) override { Record("LoadRewardedAd " + id); }
  bool IsRewardedAdReady(const std::string& id) override { return ready.count(id) > 0; }
  void ShowRewardedAd(const std::string& id) override { Record("ShowRewardedAd " + id); }
  void CreateBanner(const std::string& id, engine::AdBannerPosition position) override {
    Record("CreateBanner " + id + " " + std::to_string(static_cast<int>(position)));
  }
  void SetBannerBackgroundColor(const std::string& id, const engine::Color& c) override {
    Record("SetBannerBackgroundColor " + id + " " + std::to_string(c.r) + " " + std::to_string(c.g) + " " +
           std::to_string(c.b) + " " + std::to_string(c.a));
  }
  void ShowBanner(const std::string& id) override { Record("ShowBanner " + id); }
  void HideBanner(const std::string& id) override { Record("HideBanner " + id); }
  void ShowMediationDebugger() override { Record("ShowMediationDebugger"); }
  void SetDataProcessingOptions(const std::vector<std::string>& options) override {
    dataProcessing = options;
    Record("SetDataProcessingOptions " + std::to_string(options.size()));
  }

  // The calls, without their times.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.what);
    return out;
  }
  // The times of the calls that are exactly `what`.
  std::vector<double> TimesOf(const std::string& what) const {
    std::vector<double> out;
    for (const auto& c : calls) {
      if (c.what == what) out.push_back(c.time);
    }
    return out;
  }

 private:
  void Record(std::string what) { calls.push_back({std::move(what), engine_->Time().time}); }
  engine::Engine* engine_;
};

}  // namespace ads_test
