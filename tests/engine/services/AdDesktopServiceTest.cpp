/*
 * Drives the desktop ad service through whole engine frames and compares the reports it raises, as
 * lines of text, with the expected ones. A test on the fixture usually calls Start to set the
 * service up and listen, then Initialise, then asks for loads and shows and lets Run pass the
 * time. Heard gathers the reports in one shared list, so their order across formats is checked
 * too. Other tests read the frequency cap from JSON text and from the content folder, and try the
 * ranges of the settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AdCreatives.h"
#include "engine/services/AdFrequencyCap.h"
#include "engine/services/AdServices.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Lines = std::vector<std::string>;

// The duration is how long the card plays, and closeDelay how long it is up before it can be
// closed, both in seconds.
engine::AdCreative Creative(const std::string& name, float duration, float closeDelay) {
  engine::AdCreative c;
  c.name = name;
  c.title = name + " title";
  c.duration = duration;
  c.closeDelay = closeDelay;
  return c;
}

// The desktop service as the engine runs it, with every report it raises written down as
// "loaded inter-1 Hammer" and the like, and a check that each comes inside a frame on this thread.
class AdDesktopServiceTest : public ::testing::Test {
 protected:
  // Replaces any creatives in the settings with two known ones. The tests count on loads taking
  // them in turn: the first to fill gets Hammer, the second Sword. The service is set up and
  // listened to but not initialised, so a test can still change the key or look at the start
  // itself.
  void Start(engine::AdSettings settings) {
    settings.creatives = {Creative("Hammer", 3.0f, 1.0f), Creative("Sword", 4.0f, 2.0f)};
    ads().Configure(settings);
    Listen(ads().Interstitial, "");
    Listen(ads().Rewarded, "rewarded ");
    ads().OnSdkInitializedEvent.Add([this](const engine::AdSdkConfiguration&) { Heard("initialised"); });
    ads().SetSdkKey("secret-key");
    ads().SetUserId("device-1");
  }
  // Two frames beyond the latency leave room for the report, which comes inside a frame. The list
  // is emptied afterwards, so expected lists need no "initialised" line; a test that wants that
  // line calls InitializeSdk itself.
  void Initialise() {
    ads().InitializeSdk();
    Run(ads().Settings().latency + 2 * kFrame);
    ASSERT_TRUE(ads().IsInitialized());
    reports.clear();
  }

  // The handlers outlive this call, so they take the prefix by copy; a captured reference would
  // dangle as soon as Start returned. The prefix alone tells the two formats apart in the shared
  // list.
  void Listen(engine::AdFormatEvents& events, const std::string& prefix) {
    events.OnAdLoadedEvent.Add([=, this](const std::string& id, const engine::AdInfo& info) {
      Heard(prefix + "loaded " + id + " " + info.creativeIdentifier);
    });
    events.OnAdLoadFailedEvent.Add([=, this](const std::string& id, const engine::AdErrorInfo& e) {
      Heard(prefix + "load failed " + id + " " + std::to_string(e.code));
    });
    events.OnAdDisplayedEvent.Add(
        [=, this](const std::string& id, const engine::AdInfo&) { Heard(prefix + "displayed " + id); });
    events.OnAdDisplayFailedEvent.Add(
        [=, this](const std::string& id, const engine::AdErrorInfo& e, const engine::AdInfo&) {
          Heard(prefix + "display failed " + id + " " + std::to_string(e.code));
        });
    events.OnAdClickedEvent.Add(
        [=, this](const std::string& id, const engine::AdInfo&) { Heard(prefix + "clicked " + id); });
    events.OnAdHiddenEvent.Add(
        [=, this](const std::string& id, const engine::AdInfo&) { Heard(prefix + "hidden " + id); });
    events.OnAdRevenuePaidEvent.Add([=, this](const std::string& id, const engine::AdInfo& info) {
      Heard(prefix + "revenue " + id + (info.revenue > 0.0 ? " paid" : " none"));
    });
    events.OnAdReceivedRewardEvent.Add(
        [=, this](const std::string& id, const engine::AdReward& r, const engine::AdInfo&) {
          Heard(prefix + "reward " + id + " " + std::to_string(r.amount));
        });
  }
  // A report raised directly inside a call such as ShowInterstitial finds inFrame false and fails
  // here, even in a test that does not look at its timing.
  void Heard(const std::string& what) {
    EXPECT_TRUE(inFrame) << what << " was reported outside a frame";
    EXPECT_EQ(std::this_thread::get_id(), mainThread) << what;
    reports.push_back(what);
  }
  // A frame of the engine; reports may only come from inside it.
  void Frame() {
    inFrame = true;
    engine.Tick(kFrame);
    inFrame = false;
  }
  // Time passes in whole frames. The small amount taken off keeps rounding from adding a frame:
  // Run(0.05f) is three frames of 1/60 s, not four.
  void Run(float seconds) {
    const double until = engine.Time().time + seconds - 1e-6;
    while (engine.Time().time < until) Frame();
  }

  engine::AdDesktopService& ads() { return *engine.GetSystem<engine::AdServices>().Desktop(); }

  engine::Engine engine;
  Lines reports;
  bool inFrame = false;
  // Taken while the fixture is built, on the thread that also runs the test's body and so calls
  // Tick.
  std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdDesktopServiceTest, ItIsTheServiceUntilAnotherIsInstalled) {
  auto& services = engine.GetSystem<engine::AdServices>();
  EXPECT_EQ(&services.Service(), services.Desktop());
}

TEST_F(AdDesktopServiceTest, InitialisationAndLoadsTakeTheLatencyAndAreReportedInsideALaterFrame) {
  engine::AdSettings settings;
  settings.latency = 0.5f;
  Start(settings);
  ads().InitializeSdk();
  EXPECT_EQ(reports, Lines{});
  // With a latency of 0.5 s, 0.45 s is too early and 0.55 s in all is enough. The loads below are
  // timed the same way.
  Run(0.45f);
  EXPECT_EQ(reports, Lines{});
  Run(0.1f);
  EXPECT_EQ(reports, Lines{"initialised"});
  ads().InitializeSdk();  // a second start changes nothing
  ads().LoadInterstitial("inter-1");
  ads().LoadInterstitial("inter-1");  // already loading
  ads().LoadRewardedAd("rewarded-1");
  EXPECT_FALSE(ads().IsInterstitialReady("inter-1"));
  Run(0.45f);
  EXPECT_EQ(reports, Lines{"initialised"});
  Run(0.1f);
  // The list still holds "initialised" once and inter-1 once, which shows that neither the second
  // start nor the second load was reported again.
  EXPECT_EQ(reports, (Lines{"initialised", "loaded inter-1 Hammer", "rewarded loaded rewarded-1 Sword"}));
  EXPECT_TRUE(ads().IsInterstitialReady("inter-1"));
  EXPECT_FALSE(ads().IsInterstitialReady("rewarded-1")) << "a unit belongs to its format";
  EXPECT_TRUE(ads().IsRewardedAdReady("rewarded-1"));
}

TEST_F(AdDesktopServiceTest, WithoutAKeyItNeverStartsAndSaysSo) {
  engine::LogCapture log;
  Start({});
  ads().SetSdkKey("");
  ads().InitializeSdk();
  Run(2.0f);
  EXPECT_FALSE(ads().IsInitialized());
  EXPECT_EQ(reports, Lines{});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  // A load on a service that has not started is still answered, with a failure in a later frame,
  // so a game waiting for a report is not left hanging.
  ads().LoadInterstitial("inter-1");
  Run(0.1f);
  EXPECT_EQ(reports, Lines{"load failed inter-1 -5601"});
}

TEST_F(AdDesktopServiceTest, TheFillRateDecidesWhichLoadsFill) {
  struct Case {
    float fill;
    int expectedFills;  // of 40 loads
  };
  // Both rounds use the same engine, so the second one changes the fill rate of a service that is
  // already running.
  for (const Case& c : {Case{1.0f, 40}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.fill);
    engine::AdSettings settings;
    settings.fillRate = c.fill;
    settings.latency = 0.0f;
    ads().Configure(settings);
    int fills = 0, failures = 0;
    auto t1 = ads().Interstitial.OnAdLoadedEvent.Add([&](const std::string&, const engine::AdInfo&) { ++fills; });
    auto t2 =
        ads().Interstitial.OnAdLoadFailedEvent.Add([&](const std::string&, const engine::AdErrorInfo&) { ++failures; });
    ads().SetSdkKey("k");
    ads().InitializeSdk();
    Run(0.1f);
    for (int i = 0; i < 40; ++i) {
      // The fill rate is part of the name so that the second round asks for new units, not for
      // those the first round has already loaded.
      ads().LoadInterstitial("unit-" + std::to_string(i) + "-" + std::to_string(c.fill));
    }
    Run(0.1f);
    EXPECT_EQ(fills, c.expectedFills);
    EXPECT_EQ(failures, 40 - c.expectedFills);
    // The handlers hold references to this round's counters, so they must be gone before the
    // counters are.
    ads().Interstitial.OnAdLoadedEvent.Remove(t1);
    ads().Interstitial.OnAdLoadFailedEvent.Remove(t2);
  }
}

TEST_F(AdDesktopServiceTest, AHalfFillRateFillsAboutHalfAndReplaysWithTheSameSeed) {
  auto run = [this] {
    engine::AdSettings settings;
    settings.fillRate = 0.5f;
    settings.latency = 0.0f;
    ads().Configure(settings);
    std::string pattern;
    auto t1 =
        ads().Interstitial.OnAdLoadedEvent.Add([&](const std::string&, const engine::AdInfo&) { pattern += 'F'; });
    auto t2 = ads().Interstitial.OnAdLoadFailedEvent.Add(
        [&](const std::string&, const engine::AdErrorInfo&) { pattern += '-'; });
    ads().SetSdkKey("k");
    ads().InitializeSdk();
    Run(0.1f);
    for (int i = 0; i < 200; ++i) {
      // The frame count keeps the second run's units apart from the first's. One load per frame
      // gives one letter per load, in the order of the loads.
      ads().LoadInterstitial("u" + std::to_string(i) + "-" + std::to_string(engine.Time().frameCount));
      Frame();
    }
    ads().Interstitial.OnAdLoadedEvent.Remove(t1);
    ads().Interstitial.OnAdLoadFailedEvent.Remove(t2);
    return pattern;
  };
  // Each run begins by calling Configure with equal settings, and that has to start the sequence
  // of fills over; if it merely went on, the two patterns would differ.
  const std::string first = run();
  const std::string second = run();
  ASSERT_EQ(first.size(), 200u);
  const auto fills = std::count(first.begin(), first.end(), 'F');
  // Around 100 of the 200 loads should fill, with a standard deviation of about 7, so these bounds
  // lie more than five deviations out and do not depend on a lucky seed.
  EXPECT_GT(fills, 60);
  EXPECT_LT(fills, 140);
  EXPECT_EQ(first, second);
}

TEST_F(AdDesktopServiceTest, HeadlessAnInterstitialPlaysItsDurationThenClosesByItself) {
  engine::AdSettings settings;
  settings.latency = 0.0f;
  Start(settings);
  Initialise();
  ads().LoadInterstitial("inter-1");
  Run(0.05f);
  reports.clear();
  ads().ShowInterstitial("inter-1");
  EXPECT_EQ(reports, Lines{}) << "nothing is reported inside the call";
  // The card is up as soon as the show is asked for; only the reports wait for the next frame.
  ASSERT_TRUE(ads().CurrentCard().has_value());
  EXPECT_EQ(ads().CurrentCard()->creative.name, "Hammer");
  EXPECT_EQ(ads().CurrentCard()->unitLabel, "interstitial unit 1");
  EXPECT_FALSE(ads().CurrentCard()->closeVisible);
  EXPECT_FALSE(ads().IsInterstitialReady("inter-1")) << "a shown advert is used up";
  Frame();
  EXPECT_EQ(reports, (Lines{"displayed inter-1", "revenue inter-1 paid"}));
  EXPECT_FALSE(ads().CloseCard()) << "no close button yet";
  Run(1.0f);
  EXPECT_TRUE(ads().CurrentCard()->closeVisible);
  ads().ClickCard();
  Frame();
  EXPECT_EQ(reports.back(), "clicked inter-1");
  // The card has now been up for one frame, 1 s and another frame, so 2 s more takes it just past
  // Hammer's 3 s.
  Run(2.0f);
  EXPECT_FALSE(ads().CurrentCard().has_value());
  EXPECT_EQ(reports.back(), "hidden inter-1");
}

TEST_F(AdDesktopServiceTest, InTheWindowACardClosesByItselfAtItsEndAndARewardNeedsItsWholeDuration) {
  engine::AdSettings settings;
  settings.latency = 0.0f;
  settings.interactive = true;
  Start(settings);
  Initialise();
  ads().LoadRewardedAd("rewarded-1");  // Hammer: 3 s, close after 1 s
  ads().LoadRewardedAd("rewarded-2");  // Sword: 4 s, close after 2 s
  Run(0.05f);
  ads().ShowRewardedAd("rewarded-1");
  Run(2.9f);
  ASSERT_TRUE(ads().CurrentCard().has_value()) << "it plays its whole duration unless closed";
  // 2.9 s and 0.2 s make 3.1 s, just over Hammer's 3 s. The list compared below also holds the two
  // loads, since it was not emptied after them.
  Run(0.2f);
  EXPECT_FALSE(ads().CurrentCard().has_value()) << "it did not close by itself at its end";
  Frame();
  EXPECT_EQ(reports, (Lines{"rewarded loaded rewarded-1 Hammer", "rewarded loaded rewarded-2 Sword",
                            "rewarded displayed rewarded-1", "rewarded revenue rewarded-1 paid",
                            "rewarded reward rewarded-1 1", "rewarded hidden rewarded-1"}));
  reports.clear();
  ads().ShowRewardedAd("rewarded-2");
  // At 2.5 s Sword's close button, due after 2 s, is there, but its 4 s are not over. The close is
  // therefore accepted and the expected list has no reward line.
  Run(2.5f);
  EXPECT_TRUE(ads().CloseCard()) << "closed after its delay, before its end";
  Run(3.0f);
  EXPECT_EQ(reports,
            (Lines{"rewarded displayed rewarded-2", "rewarded revenue rewarded-2 paid", "rewarded hidden rewarded-2"}));
}

TEST_F(AdDesktopServiceTest, AShowThatCannotBeServedFailsToDisplay) {
  engine::AdSettings settings;
  settings.latency = 0.0f;
  Start(settings);
  ads().ShowInterstitial("inter-1");
  Frame();
  // Initialise empties the list, so the first line expected below comes from the second show, made
  // once the service runs but with nothing loaded.
  Initialise();
  ads().ShowInterstitial("inter-1");
  ads().LoadInterstitial("inter-2");
  ads().LoadRewardedAd("rewarded-1");
  Run(0.05f);
  ads().ShowInterstitial("inter-2");
  // The interstitial asked for just before is still up, so this show fails with -23, where a unit
  // with no advert fails with -24.
  ads().ShowRewardedAd("rewarded-1");
  Frame();
  EXPECT_EQ(reports, (Lines{"display failed inter-1 -24", "loaded inter-2 Hammer", "rewarded loaded rewarded-1 Sword",
                            "displayed inter-2", "revenue inter-2 paid", "rewarded display failed rewarded-1 -23"}));
  EXPECT_TRUE(ads().IsRewardedAdReady("rewarded-1")) << "the advert that could not show is still there";
}

TEST_F(AdDesktopServiceTest, AnEmptyUnitFailsToLoad) {
  Start({});
  Initialise();
  ads().LoadInterstitial("");
  Frame();
  EXPECT_EQ(reports, Lines{"load failed  -5602"});
  // The refused load leaves no entry behind, so it cannot turn up among the units later.
  EXPECT_TRUE(ads().Units().empty());
}

TEST_F(AdDesktopServiceTest, TheBannerLoadsOnceShowsHidesAndRetriesWhileItDoesNotFill) {
  engine::AdSettings settings;
  settings.fillRate = 0.0f;
  Start(settings);
  Initialise();
  ads().CreateBanner("banner-1", engine::AdBannerPosition::BottomCenter);
  ads().SetBannerBackgroundColor("banner-1", engine::Color::White());
  ads().ShowBanner("banner-1");
  Run(1.0f);
  auto banners = ads().Banners();
  ASSERT_EQ(banners.size(), 1u);
  // Being shown and being filled are kept apart: the banner remembers that it is wanted while it
  // has no advert yet.
  EXPECT_TRUE(banners[0].shown);
  EXPECT_FALSE(banners[0].filled);
  EXPECT_EQ(banners[0].background, engine::Color::White());
  EXPECT_EQ(banners[0].position, engine::AdBannerPosition::BottomCenter);
  EXPECT_EQ(ads().Units()[0].retryAttempt, 1);

  // From here on loads fill. No further banner call is made, so the advert below can only come
  // from the service's own retry.
  ads().Configure(engine::AdSettings{1.0f, 0.5f, false, 1, {Creative("Strip", 5.0f, 0.0f)}});
  Run(engine::AdDesktopService::kBannerRetrySeconds);
  banners = ads().Banners();
  EXPECT_TRUE(banners[0].filled);
  EXPECT_EQ(banners[0].creative.name, "Strip");
  ads().HideBanner("banner-1");
  // Hiding keeps the banner in the list and only clears its flag. The retry count is back at 0
  // because of the fill, not the hiding.
  EXPECT_FALSE(ads().Banners()[0].shown);
  EXPECT_EQ(ads().Units()[0].retryAttempt, 0);
  EXPECT_EQ(reports, Lines{}) << "banners have no reports of their own";
}

TEST_F(AdDesktopServiceTest, HeadlessTheDebuggerIsALogBlockOfEveryUnitWithoutKeyOrIdentifiers) {
  engine::LogCapture log;
  engine::AdSettings settings;
  settings.fillRate = 0.0f;
  Start(settings);
  Initialise();
  ads().LoadInterstitial("secret-inter");
  ads().LoadRewardedAd("secret-rewarded");
  ads().CreateBanner("secret-banner", engine::AdBannerPosition::BottomCenter);
  Run(1.0f);
  // The second failure brings the interstitial to attempt 2, while the rewarded unit stays at 1:
  // these formats are loaded again only on request. The banner is listed as loading because it
  // retries by itself.
  ads().LoadInterstitial("secret-inter");
  Run(1.0f);
  // Drops what the failed loads may have logged, so that the debugger's block can be compared line
  // by line.
  log.Clear();
  ads().ShowMediationDebugger();
  EXPECT_TRUE(ads().IsDebuggerOpen());
  Lines lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  // Units are named by format and number, so secret-inter appears as "interstitial unit 1" and its
  // identifier stays out of the log.
  EXPECT_EQ(lines, (Lines{"mediation debugger: the ad service is initialised, fill rate 0%, 3 unit(s)",
                          "  interstitial unit 1: not loaded, retry attempt 2, last error 204 no fill",
                          "  rewarded unit 1: not loaded, retry attempt 1, last error 204 no fill",
                          "  banner unit 1: loading, retry attempt 1, last error 204 no fill"}));
  ads().CloseDebugger();
  EXPECT_FALSE(ads().IsDebuggerOpen());
}

TEST_F(AdDesktopServiceTest, NothingTheServiceLogsNamesTheKeyOrAUnit) {
  engine::LogCapture log;
  engine::AdSettings settings;
  // Half the loads filling lets the rounds go through both outcomes, whose messages may differ.
  settings.fillRate = 0.5f;
  settings.latency = 0.0f;
  Start(settings);
  Initialise();
  for (int i = 0; i < 5; ++i) {
    ads().LoadInterstitial("secret-inter");
    ads().ShowInterstitial("secret-inter");
    ads().LoadRewardedAd("");
    ads().CreateBanner("", engine::AdBannerPosition::BottomCenter);
    ads().ShowMediationDebugger();
    Run(4.0f);
  }
  // Without any line the loop below would pass without having checked anything.
  ASSERT_FALSE(log.Lines().empty());
  for (const auto& line : log.Lines()) {
    // The key given in Start and the unit's name both contain this word, so one search covers the
    // two.
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
  }
}

TEST_F(AdDesktopServiceTest, TheFrequencyCapHoldsInterstitialsBackForTheFirstMinuteThenOnePerIntervalOfPlay) {
  engine::AdSettings settings;
  settings.latency = 0.0f;
  // The first interstitial waits for 60 s of play, and later ones for 45 s of play after the one
  // before.
  settings.cap = engine::AdFrequencyCap{60.0f, 45.0f};
  Start(settings);
  Initialise();
  ads().LoadInterstitial("inter-1");
  ads().LoadRewardedAd("rewarded-1");
  Run(1.0f);
  EXPECT_TRUE(ads().IsRewardedAdReady("rewarded-1")) << "a reward the player asks for is never capped";
  EXPECT_FALSE(ads().IsInterstitialReady("inter-1")) << "loaded, but the first minute of play holds it";
  reports.clear();
  ads().ShowInterstitial("inter-1");
  Frame();
  EXPECT_EQ(reports, Lines{"display failed inter-1 -25"});
  // Aims at 59.5 s of play however many frames have gone by, which leaves 0.5 s of the first
  // minute.
  Run(static_cast<float>(59.5 - ads().PlaySeconds()));
  EXPECT_FALSE(ads().IsInterstitialReady("inter-1"));
  EXPECT_NEAR(ads().CappedFor(), 0.5f, 0.05f);
  Run(0.6f);
  // Now at about 60.1 s. The advert loaded at the start is still the one that is ready, so the
  // show refused by the cap did not use it up.
  ASSERT_TRUE(ads().IsInterstitialReady("inter-1"));
  ads().ShowInterstitial("inter-1");  // Hammer plays 3 s, and closes by itself
  const double shownAt = ads().PlaySeconds();
  Run(3.2f);
  ASSERT_FALSE(ads().CurrentCard().has_value());
  // Of the 3.2 s just run, the card took 3, so play moved on by only 0.2 s.
  EXPECT_NEAR(ads().PlaySeconds(), shownAt + 0.2, 0.05) << "the advert's own time is no play";
  ads().LoadInterstitial("inter-1");
  Run(44.0f);
  EXPECT_FALSE(ads().IsInterstitialReady("inter-1")) << "44 s of play after the last one";
  // Play since the last interstitial goes from about 44.2 s to 45.3 s, past the interval of 45.
  Run(1.1f);
  EXPECT_TRUE(ads().IsInterstitialReady("inter-1")) << "45 s of play after the last one";
}

TEST_F(AdDesktopServiceTest, WithoutACapAnInterstitialIsReadyAsSoonAsItLoads) {
  engine::AdSettings settings;
  settings.latency = 0.0f;
  settings.cap = engine::AdFrequencyCap::None();
  Start(settings);
  Initialise();
  ads().LoadInterstitial("inter-1");
  Run(0.05f);
  EXPECT_TRUE(ads().IsInterstitialReady("inter-1"));
  // Zero means that nothing is being held back, which is also what lets the unit be ready within a
  // few frames.
  EXPECT_EQ(ads().CappedFor(), 0.0f);
}

TEST(AdFrequencyCapFile, ReadsItsTwoFieldsAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    bool ok;
    float firstAfter, interval;
  };
  // A field left out takes its default of 60 or 45 seconds, not the value already in the cap.
  // Negative, too large and quoted numbers are refused, as are an unknown name, an array and text
  // that breaks off.
  for (const Case& c :
       {Case{R"({"firstInterstitialAfter": 30, "interstitialInterval": 20})", true, 30, 20},
        Case{R"({"interstitialInterval": 0})", true, 60, 0}, Case{"{}", true, 60, 45},
        Case{R"({"firstInterstitialAfter": -1})", false, 0, 0}, Case{R"({"interstitialInterval": 4000})", false, 0, 0},
        Case{R"({"interstitialInterval": "45"})", false, 0, 0}, Case{R"({"everySeconds": 45})", false, 0, 0},
        Case{"[60, 45]", false, 0, 0}, Case{"{", false, 0, 0}}) {
    // Starting from no cap makes both outcomes visible: an accepted "{}" has to turn it into 60
    // and 45, and a refused text has to leave it off.
    engine::AdFrequencyCap cap = engine::AdFrequencyCap::None();
    std::vector<engine::ContentProblem> problems;
    EXPECT_EQ(engine::AdFrequencyCap::Parse("ads/frequency-cap.json", c.text, cap, problems), c.ok) << c.text;
    EXPECT_EQ(problems.empty(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(cap.firstAfter, c.firstAfter) << c.text;
      EXPECT_EQ(cap.interval, c.interval) << c.text;
    } else {
      EXPECT_TRUE(cap.Off()) << "a refused file leaves the cap alone: " << c.text;
    }
  }
}

TEST(AdFrequencyCapFile, TheShippedCapAndTheMinimumIntervalOptionReachTheService) {
  struct Case {
    float minInterval;
    float firstAfter, interval;
  };
  // A minimum interval of -1 leaves the cap from the content folder as it is. A positive one
  // replaces the interval alone, so 10 gives 60 and 10, while 0 switches off the first wait as
  // well.
  for (const Case& c : {Case{-1.0f, 60.0f, 45.0f}, Case{10.0f, 60.0f, 10.0f}, Case{0.0f, 0.0f, 0.0f}}) {
    engine::Engine engine;
    engine::AdSettings settings;
    settings.minInterval = c.minInterval;
    ASSERT_TRUE(engine::InstallDesktopAds(engine, SWINGRUN_SOURCE_DIR "/content", settings));
    const engine::AdFrequencyCap& cap = engine.GetSystem<engine::AdServices>().Desktop()->Settings().cap;
    EXPECT_EQ(cap.firstAfter, c.firstAfter) << c.minInterval;
    EXPECT_EQ(cap.interval, c.interval) << c.minInterval;
  }
  // The cap's file is no advert.
  std::vector<engine::ContentProblem> problems;
  for (const engine::AdCreative& creative : engine::AdCreatives::Load(SWINGRUN_SOURCE_DIR "/content", problems)) {
    EXPECT_NE(creative.name, "frequency-cap");
  }
  // The cap's file must be passed over quietly, neither loaded as an advert nor reported as a
  // broken one.
  EXPECT_TRUE(problems.empty());
}

TEST_F(AdDesktopServiceTest, SettingsOutsideTheirRangesAreRefusedWithTheReason) {
  struct Case {
    float fill;
    float latency;
    bool ok;
  };
  // The limits themselves are allowed: 0 and 1 for the fill rate, 0 and 600 s for the latency. NaN
  // has a case of its own because it is neither below 0 nor above 1, so a check that only looks
  // for values outside the range would let it through.
  for (const Case& c : {Case{0.0f, 0.0f, true}, Case{1.0f, 600.0f, true}, Case{-0.1f, 0.5f, false},
                        Case{1.5f, 0.5f, false}, Case{std::nanf(""), 0.5f, false}, Case{1.0f, -1.0f, false},
                        Case{1.0f, 601.0f, false}, Case{1.0f, std::numeric_limits<float>::infinity(), false}}) {
    engine::AdSettings settings;
    settings.fillRate = c.fill;
    settings.latency = c.latency;
    EXPECT_EQ(settings.Problem().empty(), c.ok) << c.fill << " " << c.latency << ": " << settings.Problem();
  }
}

}  // namespace
