// The window loop with synthetic mouse and key events, in a window of SDL's offscreen driver: an advert
// card takes the screen (a press held in the game is lifted when the card comes up, a tap on the card
// never reaches the game, the close button closes it), and F1 draws the debug panel over the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/services/AdDesktopService.h"
#include "engine/services/AdServices.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputState.h"
#include "engine/ui/UiEventSystem.h"
#include "frontend/GameHost.h"
#include "frontend/GameView.h"
#include "frontend/WindowLoop.h"
#include "frontend/desktop/SdlWindow.h"
#include "frontend/ui/CanvasRenderer.h"
#include "tests/support/LevelOneOptions.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kUnit = "loop-test-interstitial";

using Kind = frontend::InputEvent::Kind;

// Frames of 1/60 s whatever the clock says; the facts are fixed so the panel has something to show.
class FixedFrames final : public frontend::GameHost {
 public:
  explicit FixedFrames(bot::BotSession& session) : session_(session) {}
  engine::Engine& Engine() override { return session_.Engine(); }
  void Advance(float) override { session_.Engine().Tick(kFrame); }
  void Facts(frontend::GameFacts& facts) override { facts = {3, 4, 120, 5}; }
  void BugReport(const std::vector<std::uint8_t>& rgba, int width, int height) override {
    ++bugReports;
    bugPixels = rgba;
    bugWidth = width;
    bugHeight = height;
  }
  void Step() override { ++steps; }
  void Skip(float seconds) override { skipped += seconds; }
  int steps = 0;
  float skipped = 0.0f;
  int bugReports = 0;
  std::vector<std::uint8_t> bugPixels;
  int bugWidth = 0, bugHeight = 0;

 private:
  bot::BotSession& session_;
};

// A window, the renderer and a booted level 1; Run() plays it with the given per-frame script.
class WindowLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frontend::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.offscreen = !frontend::SdlWindow::DisplayAvailable();
    settings.vsync = false;
    std::string error;
    ASSERT_TRUE(window.Open(settings, &error)) << error;
    ASSERT_TRUE(view.Init(testing_support::LevelOneOptions().content, &error)) << error;
    ASSERT_TRUE(session.Boot(&error)) << error;
  }

  engine::Engine& Engine() { return session.Engine(); }
  engine::AdDesktopService& Ads() {
    engine::AdDesktopService* ads = Engine().GetSystem<engine::AdServices>().Desktop();
    EXPECT_NE(ads, nullptr);
    return *ads;
  }
  bool GameFingerDown() { return Engine().GetSystem<engine::UiEventSystem>().IsPointerDown(0); }

  // A house advert that waits for its close button, which shows after 0.1 s; loaded as soon as the
  // game has started the ad service (within its first second).
  void LoadCardOnce() {
    if (loaded_ || !Ads().IsInitialized()) return;
    loaded_ = true;
    engine::AdSettings settings = Ads().Settings();
    engine::AdCreative creative;
    creative.name = "loop_test";
    creative.title = "Loop test";
    creative.duration = 60.0f;
    creative.closeDelay = 0.1f;
    settings.creatives = {creative};
    settings.interactive = true;
    settings.latency = 0.05f;
    settings.fillRate = 1.0f;
    settings.cap = engine::AdFrequencyCap::None();  // shown at once, not after the first minute of play
    Ads().Configure(settings);
    Ads().LoadInterstitial(kUnit);
  }
  void ShowCard() {
    ASSERT_TRUE(Ads().IsInterstitialReady(kUnit));
    Ads().ShowInterstitial(kUnit);
  }

  // Window pixels (origin top-left) of the card's close button's middle.
  static void CloseButton(int& x, int& y) {
    const engine::Vec4 b = frontend::CanvasRenderer::AdCloseButton(kWidth, kHeight);
    x = static_cast<int>(0.5f * (b.x + b.z));
    y = kHeight - static_cast<int>(0.5f * (b.y + b.w));
  }

  int Run(int frames, std::function<void(frontend::WindowLayer&, int)> script,
          std::function<void(frontend::WindowLayer&, int)> beforeSwap = {}) {
    FixedFrames own(session);
    return Run(own, frames, std::move(script), std::move(beforeSwap));
  }
  int Run(FixedFrames& host, int frames, std::function<void(frontend::WindowLayer&, int)> script,
          std::function<void(frontend::WindowLayer&, int)> beforeSwap = {}) {
    frontend::WindowLoop loop(window, host, view);
    frontend::LoopOptions options;
    options.maxFrames = frames;
    options.pace = pace;
    options.beforeFrame = std::move(script);
    options.beforeSwap = std::move(beforeSwap);
    overlayShown = false;
    const int drawn = loop.Run(options);
    overlayShown = loop.OverlayShown();
    return drawn;
  }

  frontend::SdlWindow window;
  frontend::GameView view;
  bot::BotSession session{testing_support::LevelOneOptions()};
  bool overlayShown = false;
  bool pace = false;  // frames as fast as they come, unless a test is about the pacing

 private:
  bool loaded_ = false;
};

TEST_F(WindowLoopTest, APressHeldWhenACardComesUpIsLiftedInTheGameAndItsReleaseIsNoTapOnTheCard) {
  bool downBeforeCard = false, downUnderCard = true, cardAfterRelease = false;
  Run(90, [&](frontend::WindowLayer& w, int frame) {
    LoadCardOnce();
    if (frame == 10) w.InjectMouse(Kind::PointerDown, kWidth / 2, kHeight * 3 / 4);
    if (frame > 10 && frame < 50) w.InjectMouse(Kind::PointerMove, kWidth / 2 + frame, kHeight * 3 / 4);
    if (frame == 40) downBeforeCard = GameFingerDown();
    if (frame == 50) ShowCard();
    if (frame == 60) downUnderCard = GameFingerDown();
    // The finger lifts over the close button, shown by now: a press that began in the game is no tap.
    int x = 0, y = 0;
    CloseButton(x, y);
    if (frame == 62) w.InjectMouse(Kind::PointerUp, x, y);
    if (frame == 70) cardAfterRelease = Ads().CurrentCard().has_value();
  });
  EXPECT_TRUE(downBeforeCard) << "the press did not reach the game";
  EXPECT_FALSE(downUnderCard) << "the game's finger stays down under the advert";
  EXPECT_TRUE(cardAfterRelease) << "the release of a press from before the card closed it";
  EXPECT_FALSE(GameFingerDown());
}

TEST_F(WindowLoopTest, TapsOnTheCardNeverReachTheGameAndTheCloseButtonClosesIt) {
  bool downOnCard = true, cardAfterTap = false, downOnClose = true, cardAfterClose = true;
  int x = 0, y = 0;
  CloseButton(x, y);
  Run(110, [&](frontend::WindowLayer& w, int frame) {
    LoadCardOnce();
    if (frame == 50) ShowCard();
    // A tap in the middle of the card (where the game would take a drag).
    if (frame == 60) w.InjectMouse(Kind::PointerDown, kWidth / 2, kHeight * 3 / 4);
    if (frame == 62) downOnCard = GameFingerDown();
    if (frame == 64) w.InjectMouse(Kind::PointerUp, kWidth / 2, kHeight * 3 / 4);
    if (frame == 70) cardAfterTap = Ads().CurrentCard().has_value();
    // A tap on the close button.
    if (frame == 80) w.InjectMouse(Kind::PointerDown, x, y);
    if (frame == 82) downOnClose = GameFingerDown();
    if (frame == 84) w.InjectMouse(Kind::PointerUp, x, y);
    if (frame == 90) cardAfterClose = Ads().CurrentCard().has_value();
  });
  EXPECT_FALSE(downOnCard) << "a tap on the card reached the game";
  EXPECT_TRUE(cardAfterTap) << "a tap outside the close button closed the card";
  EXPECT_FALSE(downOnClose) << "the close tap reached the game";
  EXPECT_FALSE(cardAfterClose) << "the close button did not close the card";
  EXPECT_FALSE(GameFingerDown());
}

// How many pixels of the box (window pixels, origin top-left) differ clearly between two pictures.
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
      const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
      n += d > 24 ? 1 : 0;
    }
  }
  return n;
}

TEST_F(WindowLoopTest, F1DrawsTheDebugPanelOnTheLeftBelowTheCornerButtons) {
  std::vector<std::uint8_t> without, with;
  // Paused once the level shows, so that only the panel changes the picture.
  Run(
      110,
      [&](frontend::WindowLayer& w, int frame) {
        if (frame == 80) w.InjectKey(frontend::Key::P);
        if (frame == 90) w.InjectKey(frontend::Key::F1);
      },
      [&](frontend::WindowLayer&, int frame) {
        if (frame == 88) view.ReadPixels(kWidth, kHeight, without);
        if (frame == 108) view.ReadPixels(kWidth, kHeight, with);
      });
  ASSERT_TRUE(overlayShown);
  ASSERT_EQ(without.size(), with.size());
  ASSERT_FALSE(with.empty());
  // The panel: most of a box on the left below the corner buttons changed; the corner buttons and the
  // bottom quarter are the same frame.
  const int top = kHeight * 22 / 100;
  EXPECT_GT(Differing(without, with, 10, top + 5, 130, top + 75), 120 * 70 / 2) << "no panel on the left";
  EXPECT_LT(Differing(without, with, 0, 0, kWidth, top - 5), 50) << "the panel covers the corner buttons";
  EXPECT_LT(Differing(without, with, 0, kHeight * 3 / 4, kWidth, kHeight), 50) << "the frame under the panel changed";
}

TEST_F(WindowLoopTest, F2HandsTheHostTheFrameOnScreenForABugReport) {
  FixedFrames host(session);
  std::vector<std::uint8_t> shown;
  Run(
      host, 70,
      [&](frontend::WindowLayer& w, int frame) {
        if (frame == 60) w.InjectKey(frontend::Key::F2);
      },
      [&](frontend::WindowLayer&, int frame) {
        if (frame == 60) view.ReadPixels(kWidth, kHeight, shown);
      });
  ASSERT_EQ(host.bugReports, 1);
  EXPECT_EQ(host.bugWidth, kWidth);
  EXPECT_EQ(host.bugHeight, kHeight);
  ASSERT_EQ(host.bugPixels.size(), shown.size());
  EXPECT_EQ(host.bugPixels, shown) << "the report's picture is not the frame the tester saw";
}

TEST_F(WindowLoopTest, WhilePausedAPeriodStepsTheHostAndTheRightArrowSkipsAhead) {
  FixedFrames host(session);
  Run(host, 40, [&](frontend::WindowLayer& w, int frame) {
    if (frame == 5) w.InjectKey(frontend::Key::Period);  // not paused: the game goes on by itself
    if (frame == 10) w.InjectKey(frontend::Key::P);
    if (frame == 15 || frame == 20) w.InjectKey(frontend::Key::Period);
    if (frame == 25) w.InjectKey(frontend::Key::Right);
  });
  EXPECT_EQ(host.steps, 2);
  EXPECT_FLOAT_EQ(host.skipped, 5.0f);
}

// The share of a box's pixels (window pixels, origin top-left) that are near white.
float WhiteShare(const std::vector<std::uint8_t>& rgba, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
      n += rgba[i] > 225 && rgba[i + 1] > 225 && rgba[i + 2] > 225 ? 1 : 0;
    }
  }
  return static_cast<float>(n) / static_cast<float>((x1 - x0) * (y1 - y0));
}

float Brightness(const std::vector<std::uint8_t>& rgba) {
  double sum = 0.0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
  return static_cast<float>(sum / (3.0 * static_cast<double>(rgba.size() / 4)));
}

TEST_F(WindowLoopTest, PDimsTheFrameAndSaysPausedAcrossItUntilPressedAgain) {
  std::vector<std::uint8_t> playing, paused, again;
  Run(
      110,
      [&](frontend::WindowLayer& w, int frame) {
        if (frame == 70 || frame == 90) w.InjectKey(frontend::Key::P);
      },
      [&](frontend::WindowLayer&, int frame) {
        if (frame == 68) view.ReadPixels(kWidth, kHeight, playing);
        if (frame == 80) view.ReadPixels(kWidth, kHeight, paused);
        if (frame == 108) view.ReadPixels(kWidth, kHeight, again);
      });
  ASSERT_FALSE(paused.empty());
  EXPECT_LT(Brightness(paused), 0.75f * Brightness(playing)) << "the paused frame is not dimmed";
  // "Paused" in large white letters across the middle.
  const int y0 = kHeight / 2 - kWidth * 16 / 100, y1 = kHeight / 2;
  EXPECT_GT(WhiteShare(paused, kWidth / 10, y0, kWidth * 9 / 10, y1), 0.08f) << "no word across the middle";
  EXPECT_LT(WhiteShare(again, kWidth / 10, y0, kWidth * 9 / 10, y1), 0.02f) << "it stays after going on";
}

TEST_F(WindowLoopTest, TheFocusedFieldTakesTheKeyboardAndPThenTypesInsteadOfPausing) {
  engine::InputField* field = nullptr;
  Engine().ForEachObject([&](engine::GameObject& go) {
    if (!field && go.Name() == "LevelInput") field = go.GetComponent<engine::InputField>();
  });
  ASSERT_NE(field, nullptr) << "the QA console's level field";
  std::string typed, afterReturn;
  bool focusedAtEnd = true;
  frontend::WindowLoop* running = nullptr;
  FixedFrames host(session);
  frontend::WindowLoop loop(window, host, view);
  running = &loop;
  frontend::LoopOptions options;
  options.maxFrames = 40;
  options.pace = false;
  bool pausedWhileTyping = true;
  options.beforeFrame = [&](frontend::WindowLayer& w, int frame) {
    if (frame == 5) {
      field->transform().Parent()->gameObject().SetActive(true);  // the tester opened the console
      field->Focus();
    }
    if (frame == 10) w.InjectText("1");
    if (frame == 11) w.InjectText("7");
    if (frame == 12) w.InjectKey(frontend::Key::Backspace);
    if (frame == 13) w.InjectKey(frontend::Key::P);  // a key of the typing while the field is focused
    if (frame == 14) w.InjectText("p");
    if (frame == 15) w.InjectKey(frontend::Key::Backspace);
    if (frame == 16) w.InjectText("2");
    if (frame == 20) {
      typed = field->Text();
      pausedWhileTyping = running->Paused();
    }
    if (frame == 25) w.InjectKey(frontend::Key::Return);
    if (frame == 30) {
      afterReturn = field->Text();
      focusedAtEnd = field->IsFocused();
    }
  };
  loop.Run(options);
  EXPECT_EQ(typed, "12");
  EXPECT_FALSE(pausedWhileTyping) << "P paused the game while the tester typed";
  EXPECT_EQ(afterReturn, "12");
  EXPECT_FALSE(focusedAtEnd) << "Return did not end the edit";
}

TEST_F(WindowLoopTest, WithoutVsyncTheLoopHoldsItselfToTheGamesSixtyFramesASecond) {
  // The window of this test has no vsync; before the loop paced itself it ran at hundreds a second.
  FixedFrames host(session);
  frontend::WindowLoop loop(window, host, view);
  frontend::LoopOptions options;
  options.maxSeconds = 1.0;
  options.beforeFrame = [](frontend::WindowLayer& w, int frame) {
    if (frame == 1) w.InjectKey(frontend::Key::P);  // paused: the cheapest frames there are
  };
  // Only the cap is held to: a loaded machine may well draw fewer.
  const int frames = loop.Run(options);
  EXPECT_LE(frames, 64);
  EXPECT_GT(frames, 0);
}

}  // namespace
