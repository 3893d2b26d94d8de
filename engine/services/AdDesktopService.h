#pragma once

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/services/AdBannerView.h"
#include "engine/services/AdCard.h"
#include "engine/services/AdService.h"
#include "engine/services/AdSettings.h"
#include "engine/services/AdUnitStatus.h"

namespace engine {

// The ad service of a desktop, where no ad network serves: house adverts (the creatives of
// content/ads) that load after the configured latency and fill at the configured rate, reported as a
// mediation service reports them. A full-screen advert is a card over the game; it plays for its
// creative's duration, can be closed once its close delay has passed, and closes by itself at the end
// of its duration. Interstitials are paced by the settings' frequency cap: while it holds, a loaded
// interstitial answers not ready (CappedFor says for how long). Banners load once when they are made,
// and try again every kBannerRetrySeconds while they do not fill.
//
// Everything happens in Advance, which the engine calls once per frame (input phase) with the game
// time: loads that are due resolve, the card plays on, and the reports queued since the last frame are
// raised, in the order they were made. So a report never comes from inside the call that caused it.
class AdDesktopService : public AdService {
 public:
  static constexpr const char* kNetworkName = "House";
  static constexpr float kBannerRetrySeconds = 10.0f;
  static constexpr double kInterstitialRevenue = 0.004;  // dollars per impression
  static constexpr double kRewardedRevenue = 0.012;

  explicit AdDesktopService(AdSettings settings = {});

  // New settings apply from the next load on; the fill draws start again from the seed.
  void Configure(AdSettings settings);
  const AdSettings& Settings() const { return settings_; }

  void Advance(double now);

  // AdService.
  void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
  void SetUserId(const std::string& userId) override { userId_ = userId; }
  void InitializeSdk() override;
  void LoadInterstitial(const std::string& adUnitId) override { Load(Kind::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) override { return IsReady(Kind::Interstitial, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) override { Show(Kind::Interstitial, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(Kind::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) override { return IsReady(Kind::Rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) override { Show(Kind::Rewarded, adUnitId); }
  void CreateBanner(const std::string& adUnitId, AdBannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void ShowMediationDebugger() override;
  void SetDataProcessingOptions(const std::vector<std::string>& options) override { dataProcessing_ = options; }

  // What the window draws and what a player does with it.
  bool IsInitialized() const { return initialized_; }
  // Seconds of play before the frequency cap lets an interstitial show; 0 when it may show now.
  float CappedFor() const;
  // Game seconds of play so far: the game's time since the service started, less the time cards showed.
  double PlaySeconds() const { return playSeconds_; }
  const std::optional<AdCard>& CurrentCard() const { return card_; }
  void ClickCard();  // the player tapped the advert
  bool CloseCard();  // the close button: false (and nothing happens) while it is not shown
  // Told of each of those that acted (true: closed, false: clicked), so that a play record keeps them;
  // one listener, which an empty function removes.
  void ListenToCards(std::function<void(bool closed)> listener) { cardListener_ = std::move(listener); }
  std::vector<AdBannerView> Banners() const;
  // The same into `out`, reusing its storage: polled every frame, it allocates nothing once the
  // banners and their texts have been seen.
  void Banners(std::vector<AdBannerView>& out) const;
  bool IsDebuggerOpen() const { return debuggerOpen_; }
  void CloseDebugger() { debuggerOpen_ = false; }
  // Every unit the service has been asked about, in the order it first was.
  std::vector<AdUnitStatus> Units() const;
  const std::vector<std::string>& DataProcessingOptions() const { return dataProcessing_; }
  const std::string& UserId() const { return userId_; }

 private:
  enum class Kind { Interstitial, Rewarded, Banner };
  enum class State { NotLoaded, Loading, Ready };
  struct Unit {
    Kind kind = Kind::Interstitial;
    std::string id;
    std::string label;
    State state = State::NotLoaded;
    double dueAt = 0.0;
    int failures = 0;
    std::string lastError = "none";
    bool filled = false;  // banners: a creative is in it
    AdCreative creative;
    // Banners only.
    AdBannerPosition position = AdBannerPosition::BottomCenter;
    Color background = Color::Clear();
    bool shown = false;
  };
  struct Showing {
    size_t unit = 0;
    double shownAt = 0.0;
    AdInfo info;
  };

  static const char* FormatName(Kind kind);
  AdFormatEvents& EventsOf(Kind kind) { return kind == Kind::Rewarded ? Rewarded : Interstitial; }
  Unit* Find(Kind kind, const std::string& id);
  const Unit* Find(Kind kind, const std::string& id) const;
  Unit& FindOrAdd(Kind kind, const std::string& id);
  AdInfo InfoOf(const Unit& unit, double revenue = 0.0) const;
  void Load(Kind kind, const std::string& adUnitId);
  bool IsReady(Kind kind, const std::string& adUnitId) const;
  void Show(Kind kind, const std::string& adUnitId);
  void Resolve(Unit& unit);
  void PlayCard();
  void Close();
  void Report(std::function<void()> raise) { reports_.push_back(std::move(raise)); }
  AdCreative NextCreative();

  AdSettings settings_;
  std::mt19937_64 fillDraws_;
  size_t nextCreative_ = 0;
  double now_ = 0.0;
  std::string sdkKey_;  // a secret of the game's account: never logged or shown
  std::string userId_;
  std::vector<std::string> dataProcessing_;
  bool initializing_ = false;
  bool initialized_ = false;
  double initializedAt_ = 0.0;
  std::vector<Unit> units_;
  std::optional<Showing> showing_;
  std::optional<AdCard> card_;
  bool debuggerOpen_ = false;
  std::vector<std::function<void()>> reports_;
  std::function<void(bool)> cardListener_;
  // The frequency cap's clock.
  double playSeconds_ = 0.0;
  double lastAdvance_ = -1.0;
  double lastInterstitialEnd_ = -1.0;  // play seconds when the last interstitial closed; < 0: none yet
};

}  // namespace engine
