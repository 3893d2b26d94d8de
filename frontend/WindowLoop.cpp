#include "frontend/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/QuitSignal.h"
#include "engine/services/AdDesktopService.h"
#include "engine/services/AdServices.h"
#include "engine/ui/InputState.h"
#include "frontend/TextFeed.h"
#include "frontend/render/BodyPoseHistory.h"

namespace frontend {

namespace {

engine::AdDesktopService* DesktopAds(engine::Engine& engine) {
  auto* services = engine.FindSystem<engine::AdServices>();
  return services ? services->Desktop() : nullptr;
}

}  // namespace

bool WindowLoop::AdvertTakes(const InputEvent& e) {
  engine::AdDesktopService* ads = DesktopAds(host_.Engine());
  if (!ads || !ads->CurrentCard()) {
    const bool ending = advertPressed_ && e.kind == InputEvent::Kind::PointerUp;
    if (ending) advertPressed_ = false;
    return ending;  // the release of a press that closed the card is the card's too
  }
  if (e.kind == InputEvent::Kind::PointerDown) advertPressed_ = true;
  if (e.kind == InputEvent::Kind::PointerUp && advertPressed_) {
    advertPressed_ = false;
    const engine::Vec4 close = CanvasRenderer::AdCloseButton(window_.Width(), window_.Height());
    const bool onClose =
        e.position.x >= close.x && e.position.x <= close.z && e.position.y >= close.y && e.position.y <= close.w;
    if (!(onClose && ads->CloseCard())) ads->ClickCard();
  }
  return true;
}

void WindowLoop::HandleEvents(bool& quit) {
  engine::Engine& engine = host_.Engine();
  // A card that came up over the game takes the screen: fingers still down in the game are lifted
  // there, so that no drag stays held under it (their own releases later reach nothing).
  if (engine::AdDesktopService* ads = DesktopAds(engine); ads && ads->CurrentCard()) pointers_.ReleaseAll(engine);
  InputEvent e;
  while (window_.Poll(e)) {
    // A focused text field (the QA console's) takes the keyboard first.
    if (host_.TakesPlayerInput() && TextFeed::Feed(engine, e)) continue;
    switch (e.kind) {
      case InputEvent::Kind::Quit:
        quit = true;
        break;
      case InputEvent::Kind::Resize:
        engine.GetSystem<engine::InputState>().SetScreenSize(e.width, e.height);
        break;
      case InputEvent::Kind::Key:
        if (e.key == Key::Escape) quit = true;
        if (e.key == Key::F1) overlay_ = !overlay_;
        if (e.key == Key::F2) bugReport_ = true;
        if (e.key == Key::P) paused_ = !paused_;
        if (e.key == Key::Period && paused_) host_.Step();
        if (e.key == Key::Right) host_.Skip(5.0f);
        break;
      default:
        // A press on the overlay panel is not a press in the game; nor is any while the bot plays.
        if (!host_.TakesPlayerInput()) break;
        if (e.kind == InputEvent::Kind::PointerDown && overlay_ && window_.OverlayWantsPointer()) break;
        if (AdvertTakes(e)) break;
        pointers_.Feed(engine, e);
        break;
    }
  }
  window_.TextInput(host_.TakesPlayerInput() && TextFeed::Wanted(engine));
}

void WindowLoop::Pace(double frameStart, FrameTimes& times) {
  // With vsync the swap waits for the display. Without it (or where the driver claims it and does not
  // wait, as a virtual display's does), the loop waits out the rest of the game's frame-rate target
  // itself instead of spinning.
  const int target = host_.Engine().Time().targetFrameRate > 0 ? host_.Engine().Time().targetFrameRate : 60;
  const double period = 1.0 / static_cast<double>(target);
  const double spent = window_.Now() - frameStart;
  fastFrames_ = spent < 0.8 * period ? fastFrames_ + 1 : 0;
  if (!window_.Vsync() || fastFrames_ > 30) pacing_ = true;
  times.wait = 0.0f;
  if (!pacing_ || spent >= period) return;
  const double waitStart = window_.Now();
  std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
  times.wait = static_cast<float>(window_.Now() - waitStart);
}

int WindowLoop::Run(const LoopOptions& options) {
  engine::Engine& engine = host_.Engine();
  GameView::Attach(engine);
  auto& history = engine.GetSystem<BodyPoseHistory>();
  engine.GetSystem<engine::InputState>().SetScreenSize(window_.Width(), window_.Height());
  const double start = window_.Now();
  double last = start;
  int frames = 0;
  FrameTimes times;
  GameFacts facts;
  bool quit = false;
  while (!quit) {
    if (options.beforeFrame) options.beforeFrame(window_, frames);
    HandleEvents(quit);
    if (engine::QuitRequested()) quit = true;
    if (quit) break;
    const double now = window_.Now();
    const double frameStart = now;
    // A long stall (a dragged window, a breakpoint) does not become a jump of the game.
    const float dt = static_cast<float>(std::min(now - last, 0.1));
    times.frame = static_cast<float>(now - last);
    last = now;
    if (!paused_) {
      history.BeginFrame();
      const double tickStart = window_.Now();
      host_.Advance(dt);
      if (host_.Ended()) break;
      const double tickTime = window_.Now() - tickStart;
      times.physics = static_cast<float>(history.StepSeconds());
      times.game = static_cast<float>(std::max(0.0, tickTime - history.StepSeconds()));
    }
    const double renderStart = window_.Now();
    view_.Render(engine, window_.Width(), window_.Height());
    if (paused_) view_.DrawPaused(window_.Width(), window_.Height());
    engine::AdDesktopService* ads = DesktopAds(engine);
    const bool debugger = ads && ads->IsDebuggerOpen();
    if (overlay_ || debugger) {
      if (overlay_) host_.Facts(facts);
      window_.BeginOverlay();
      if (overlay_ && overlayPanel_.Build(engine, times, view_.Stats(), facts, paused_)) bugReport_ = true;
      if (debugger) overlayPanel_.BuildAdDebugger(*ads);
      window_.EndOverlay();
    }
    times.render = static_cast<float>(window_.Now() - renderStart);
    if (bugReport_) {
      // The frame as the tester sees it, before the swap.
      bugReport_ = false;
      view_.ReadPixels(window_.Width(), window_.Height(), bugPixels_);
      host_.BugReport(bugPixels_, window_.Width(), window_.Height());
    }
    if (options.beforeSwap) options.beforeSwap(window_, frames);
    const double presentStart = window_.Now();
    window_.Swap();
    times.present = static_cast<float>(window_.Now() - presentStart);
    if (options.pace) Pace(frameStart, times);
    ++frames;
    if (options.maxSeconds > 0.0 && window_.Now() - start >= options.maxSeconds) break;
    if (options.maxFrames > 0 && frames >= options.maxFrames) break;
  }
  pointers_.ReleaseAll(engine);
  return frames;
}

}  // namespace frontend
