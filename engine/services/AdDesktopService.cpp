/*
 * Serves house adverts on the game's clock: calls from the game change a unit's state or queue a
 * report, and Advance does the timed work. A full-screen unit goes from NotLoaded to Loading in
 * Load, to Ready in Resolve and back to NotLoaded in Show. Show fills showing_ and card_ together,
 * and Close empties them together. Banners have no Show step and stay Loading until they fill.
 * Units are never removed from units_, so an index into it stays valid, while a pointer may not
 * survive an added unit.
 */
#include "engine/services/AdDesktopService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

AdErrorInfo Error(int code, std::string message) { return AdErrorInfo{code, std::move(message)}; }

std::string Describe(const AdErrorInfo& error) { return std::to_string(error.code) + " " + error.message; }

// What fills a unit when the content has no creatives of its own.
AdCreative BuiltInCreative() {
  AdCreative c;
  c.name = "house";
  c.title = "swingrun";
  return c;
}

}  // namespace

AdDesktopService::AdDesktopService(AdSettings settings) { Configure(std::move(settings)); }

// A load already under way keeps its due time but resolves with the new fill rate and creatives,
// and the new cap holds at once. The clamp keeps fillRate within the 0 to 1 that
// bernoulli_distribution requires in Resolve.
void AdDesktopService::Configure(AdSettings settings) {
  settings_ = std::move(settings);
  settings_.fillRate = std::clamp(settings_.fillRate, 0.0f, 1.0f);
  settings_.latency = std::clamp(settings_.latency, 0.0f, AdSettings::kMaxLatency);
  fillDraws_.seed(settings_.seed);
  nextCreative_ = 0;
}

const char* AdDesktopService::FormatName(Kind kind) {
  switch (kind) {
    case Kind::Interstitial:
      return "INTER";
    case Kind::Rewarded:
      return "REWARDED";
    case Kind::Banner:
      return "BANNER";
  }
  return "";
}

AdDesktopService::Unit* AdDesktopService::Find(Kind kind, const std::string& id) {
  for (Unit& u : units_) {
    if (u.kind == kind && u.id == id) return &u;
  }
  return nullptr;
}

const AdDesktopService::Unit* AdDesktopService::Find(Kind kind, const std::string& id) const {
  for (const Unit& u : units_) {
    if (u.kind == kind && u.id == id) return &u;
  }
  return nullptr;
}

// Kind and identifier together tell units apart, so one identifier used for two kinds makes two
// units. The returned reference holds only until the next unit is added, since push_back may move
// them all.
AdDesktopService::Unit& AdDesktopService::FindOrAdd(Kind kind, const std::string& id) {
  if (Unit* u = Find(kind, id)) return *u;
  const auto sameKind = std::count_if(units_.begin(), units_.end(), [kind](const Unit& u) { return u.kind == kind; });
  // Indexed by the value of Kind, so the order must follow its enumerators.
  static const char* const kNames[] = {"interstitial", "rewarded", "banner"};
  Unit unit;
  unit.kind = kind;
  unit.id = id;
  // Numbered within the kind: with one rewarded unit present, the next becomes "rewarded unit 2".
  unit.label = std::string(kNames[static_cast<int>(kind)]) + " unit " + std::to_string(sameKind + 1);
  units_.push_back(std::move(unit));
  return units_.back();
}

AdInfo AdDesktopService::InfoOf(const Unit& unit, double revenue) const {
  return AdInfo{unit.id, FormatName(unit.kind), kNetworkName, unit.creative.name, revenue};
}

AdCreative AdDesktopService::NextCreative() {
  if (settings_.creatives.empty()) return BuiltInCreative();
  // Interstitials, rewarded adverts and banners share one counter: with three creatives,
  // successive fills take indexes 0, 1, 2, 0.
  return settings_.creatives[nextCreative_++ % settings_.creatives.size()];
}

void AdDesktopService::InitializeSdk() {
  // Without a key both flags stay false, so a later call, made after SetSdkKey, can still start
  // the service.
  if (initializing_ || initialized_) return;
  if (sdkKey_.empty()) {
    Log::Error("ad service: no service key is set, so it does not start and no advert is served");
    return;
  }
  initializing_ = true;
  initializedAt_ = now_ + settings_.latency;
}

void AdDesktopService::Load(Kind kind, const std::string& adUnitId) {
  if (adUnitId.empty()) {
    // No unit is made for an empty identifier, so this failure appears in the report but not in
    // Units.
    Report([this, kind] { EventsOf(kind).OnAdLoadFailedEvent("", Error(AdErrorInfo::kInvalidAdUnit, "no ad unit")); });
    return;
  }
  Unit& unit = FindOrAdd(kind, adUnitId);
  if (!initialized_) {
    const AdErrorInfo error = Error(AdErrorInfo::kNotInitialized, "the ad service is not initialised");
    ++unit.failures;
    unit.lastError = Describe(error);
    Report([this, kind, adUnitId, error] { EventsOf(kind).OnAdLoadFailedEvent(adUnitId, error); });
    return;
  }
  if (unit.state != State::NotLoaded) return;  // already loading or loaded
  unit.state = State::Loading;
  unit.dueAt = now_ + settings_.latency;
}

bool AdDesktopService::IsReady(Kind kind, const std::string& adUnitId) const {
  const Unit* unit = Find(kind, adUnitId);
  return unit && unit->state == State::Ready && (kind != Kind::Interstitial || CappedFor() <= 0.0f);
}

float AdDesktopService::CappedFor() const {
  const AdFrequencyCap& cap = settings_.cap;
  if (cap.Off()) return 0.0f;
  // With the defaults of 60 and 45, play second 20 of a run gives 60 - 20 = 40 s to wait. After an
  // interstitial that closed at play second 70, the next is free at 115, so play second 100 gives
  // 15.
  const double free = lastInterstitialEnd_ < 0.0 ? cap.firstAfter : lastInterstitialEnd_ + cap.interval;
  return static_cast<float>(std::max(0.0, free - playSeconds_));
}

void AdDesktopService::Show(Kind kind, const std::string& adUnitId) {
  Unit* unit = Find(kind, adUnitId);
  // The unit may be null here, in which case the info is built from the request alone, with no
  // creative name.
  auto fail = [&](AdErrorInfo error) {
    const AdInfo info = unit ? InfoOf(*unit) : AdInfo{adUnitId, FormatName(kind), kNetworkName, "", 0.0};
    if (unit) unit->lastError = Describe(error);
    Report([this, kind, adUnitId, error, info] { EventsOf(kind).OnAdDisplayFailedEvent(adUnitId, error, info); });
  };
  if (!initialized_) return fail(Error(AdErrorInfo::kNotInitialized, "the ad service is not initialised"));
  if (!unit || unit->state != State::Ready) return fail(Error(AdErrorInfo::kAdNotReady, "no advert is loaded"));
  if (showing_) return fail(Error(AdErrorInfo::kAlreadyShowing, "another advert is showing"));
  if (kind == Kind::Interstitial && CappedFor() > 0.0f) {
    return fail(Error(AdErrorInfo::kFrequencyCapped, "the frequency cap holds"));
  }

  // The loaded advert is used up: the unit has to load again for the next one.
  unit->state = State::NotLoaded;
  const double revenue = kind == Kind::Rewarded ? kRewardedRevenue : kInterstitialRevenue;
  const AdInfo info = InfoOf(*unit, revenue);
  // An index, because units_ may grow while the advert shows. The info is kept too: the unit can
  // load again meanwhile and take another creative, yet the click and hidden reports must name
  // this one.
  showing_ = Showing{static_cast<size_t>(unit - units_.data()), now_, info};
  card_ = AdCard{FormatName(kind), unit->label, unit->creative, 0.0f, unit->creative.closeDelay <= 0.0f, false};
  // One queued entry raises both events, so no other report comes between them.
  Report([this, kind, adUnitId, info] {
    EventsOf(kind).OnAdDisplayedEvent(adUnitId, info);
    EventsOf(kind).OnAdRevenuePaidEvent(adUnitId, info);
  });
}

void AdDesktopService::CreateBanner(const std::string& adUnitId, AdBannerPosition position) {
  if (adUnitId.empty()) {
    Log::Warning("ad service: a banner needs an ad unit identifier");
    return;
  }
  Unit& unit = FindOrAdd(Kind::Banner, adUnitId);
  unit.position = position;
  // A repeated call for a banner that is loading or filled only moves it. Initialisation is not
  // checked here: an attempt that comes due too early fails in Resolve and is tried again.
  if (unit.state == State::NotLoaded) {
    unit.state = State::Loading;
    unit.dueAt = now_ + settings_.latency;
  }
}

void AdDesktopService::SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) {
  if (Unit* unit = Find(Kind::Banner, adUnitId)) unit->background = color;
}

void AdDesktopService::ShowBanner(const std::string& adUnitId) {
  if (Unit* unit = Find(Kind::Banner, adUnitId)) unit->shown = true;
}

void AdDesktopService::HideBanner(const std::string& adUnitId) {
  if (Unit* unit = Find(Kind::Banner, adUnitId)) unit->shown = false;
}

void AdDesktopService::Resolve(Unit& unit) {
  // The draw is skipped before initialisation, so early banner attempts use up none of the seeded
  // sequence.
  const bool fills = initialized_ && std::bernoulli_distribution(settings_.fillRate)(fillDraws_);
  if (unit.kind == Kind::Banner) {
    if (fills) {
      unit.state = State::Ready;
      unit.filled = true;
      unit.failures = 0;
      unit.creative = NextCreative();
    } else {
      // A banner keeps what it has and tries again later, as banners refresh by themselves.
      ++unit.failures;
      unit.lastError =
          Describe(initialized_ ? Error(AdErrorInfo::kNoFill, "no fill")
                                : Error(AdErrorInfo::kNotInitialized, "the ad service is not initialised"));
      // The state stays Loading, so Advance comes back here once this time is reached: a miss at
      // 20 s is tried again at 30 s.
      unit.dueAt = now_ + kBannerRetrySeconds;
    }
    return;
  }
  // Copied for the reports: by the time they run, an earlier handler may have added a unit and
  // moved this one.
  const Kind kind = unit.kind;
  const std::string id = unit.id;
  if (fills) {
    unit.state = State::Ready;
    unit.failures = 0;
    unit.creative = NextCreative();
    const AdInfo info = InfoOf(unit);
    Report([this, kind, id, info] { EventsOf(kind).OnAdLoadedEvent(id, info); });
  } else {
    unit.state = State::NotLoaded;
    ++unit.failures;
    // Load refuses full-screen units before initialisation, so a miss here can only mean no fill.
    const AdErrorInfo error = Error(AdErrorInfo::kNoFill, "no fill");
    unit.lastError = Describe(error);
    Report([this, kind, id, error] { EventsOf(kind).OnAdLoadFailedEvent(id, error); });
  }
}

void AdDesktopService::PlayCard() {
  if (!showing_ || !card_) return;
  const Unit& unit = units_[showing_->unit];
  // Shown at 10 s with a close delay of 2 and a duration of 5, the card gets its close button at
  // 12 s and closes by itself at 15 s.
  card_->elapsed = static_cast<float>(now_ - showing_->shownAt);
  card_->closeVisible = card_->elapsed >= card_->creative.closeDelay;
  const bool played = card_->elapsed >= card_->creative.duration;
  // This comes before Close, which empties card_ and showing_, and so the reward is reported ahead
  // of the hidden event. A rewarded card closed early through CloseCard never gets here and earns
  // nothing.
  if (played && unit.kind == Kind::Rewarded && !card_->rewardEarned) {
    card_->rewardEarned = true;
    const std::string id = unit.id;
    const AdInfo info = showing_->info;
    Report([this, id, info] { Rewarded.OnAdReceivedRewardEvent(id, AdReward{"reward", 1}, info); });
  }
  if (played) Close();
}

void AdDesktopService::Close() {
  if (!showing_) return;
  const Kind kind = units_[showing_->unit].kind;
  const std::string id = units_[showing_->unit].id;
  const AdInfo info = showing_->info;
  // Play time stands still while a card shows, so the cap's interval runs from the moment the card
  // closes.
  if (kind == Kind::Interstitial) lastInterstitialEnd_ = playSeconds_;
  showing_.reset();
  card_.reset();
  Report([this, kind, id, info] { EventsOf(kind).OnAdHiddenEvent(id, info); });
}

void AdDesktopService::ClickCard() {
  if (!showing_) return;
  const Kind kind = units_[showing_->unit].kind;
  const std::string id = units_[showing_->unit].id;
  const AdInfo info = showing_->info;
  // The listener is told at once, while the game's handlers wait for Advance. The card stays up
  // after a click.
  if (cardListener_) cardListener_(false);
  Report([this, kind, id, info] { EventsOf(kind).OnAdClickedEvent(id, info); });
}

bool AdDesktopService::CloseCard() {
  if (!card_ || !card_->closeVisible) return false;
  // Told before Close, so the card is still there while the listener runs. A card that ends by
  // itself closes through PlayCard and does not reach the listener.
  if (cardListener_) cardListener_(true);
  Close();
  return true;
}

void AdDesktopService::Advance(double now) {
  // The clock never runs backwards: a smaller time leaves now_ as it was, and no play is added.
  now_ = std::max(now_, now);
  // Play is the game's time while no full-screen advert covers it.
  if (lastAdvance_ >= 0.0 && !showing_) playSeconds_ += now_ - lastAdvance_;
  // Negative until the first call, so time before it is not play: first calls at 10 and 10.5 s add
  // 0.5.
  lastAdvance_ = now_;
  // Done ahead of the loads, so a banner due in this same frame can already fill.
  if (initializing_ && now_ >= initializedAt_) {
    initializing_ = false;
    initialized_ = true;
    Report([this] { OnSdkInitializedEvent(AdSdkConfiguration{"", true}); });
  }
  for (Unit& unit : units_) {
    if (unit.state == State::Loading && now_ >= unit.dueAt) Resolve(unit);
  }
  PlayCard();
  // Handlers may ask for more (a reload after a hidden advert): that is reported on a later frame.
  std::vector<std::function<void()>> due;
  // The swap also keeps the loop valid, since a handler that calls Load or Show may append to
  // reports_ while it runs.
  due.swap(reports_);
  for (auto& raise : due) raise();
}

std::vector<AdBannerView> AdDesktopService::Banners() const {
  std::vector<AdBannerView> out;
  Banners(out);
  return out;
}

void AdDesktopService::Banners(std::vector<AdBannerView>& out) const {
  size_t count = 0;
  for (const Unit& u : units_) count += u.kind == Kind::Banner ? 1 : 0;
  out.resize(count);
  size_t i = 0;
  for (const Unit& u : units_) {
    if (u.kind != Kind::Banner) continue;
    // Member by member: each string keeps its buffer.
    AdBannerView& view = out[i++];
    view.unitLabel = u.label;
    view.position = u.position;
    view.background = u.background;
    view.shown = u.shown;
    view.filled = u.filled;
    view.creative = u.creative;
  }
}

std::vector<AdUnitStatus> AdDesktopService::Units() const {
  std::vector<AdUnitStatus> out;
  for (size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    std::string state;
    // Checked first, because Show has already set the unit's state back to NotLoaded.
    if (showing_ && showing_->unit == i) {
      state = "showing";
    } else if (u.kind == Kind::Banner) {
      state = u.filled ? (u.shown ? "shown" : "hidden") : "loading";
    } else {
      state = u.state == State::Ready ? "ready" : u.state == State::Loading ? "loading" : "not loaded";
      if (u.kind == Kind::Interstitial && u.state == State::Ready && CappedFor() > 0.0f) {
        // Rounded up, so 12.3 s left reads "capped for 13 s" and a holding cap never reads 0.
        state += ", capped for " + std::to_string(static_cast<int>(std::ceil(CappedFor()))) + " s";
      }
    }
    out.push_back(AdUnitStatus{u.label, state, u.failures, u.lastError});
  }
  return out;
}

// The flag is set in both modes, so IsDebuggerOpen is true headless too. The logged fill rate is
// rounded to the nearest percent: 0.666 prints as 67%.
void AdDesktopService::ShowMediationDebugger() {
  debuggerOpen_ = true;
  if (settings_.interactive) return;  // the window draws it as a panel
  // Headless, the debugger is a block of the log. Units go by their labels: identifiers are secrets.
  Log::Info(std::string("mediation debugger: the ad service is ") + (initialized_ ? "initialised" : "not initialised") +
            ", fill rate " + std::to_string(static_cast<int>(settings_.fillRate * 100.0f + 0.5f)) + "%, " +
            std::to_string(units_.size()) + " unit(s)");
  for (const AdUnitStatus& row : Units()) Log::Info("  " + row.ToString());
}

}  // namespace engine
