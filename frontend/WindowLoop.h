#pragma once

#include <functional>

#include "frontend/DebugOverlay.h"
#include "frontend/GameHost.h"
#include "frontend/GameView.h"
#include "frontend/PointerFeed.h"
#include "frontend/WindowLayer.h"
#include "frontend/ui/CanvasRenderer.h"

namespace frontend {

struct LoopOptions {
  double maxSeconds = 0.0;  // stop after this much real time (0: until the player quits)
  int maxFrames = 0;        // stop after this many frames (0: until the player quits)
  // Called once per frame before input is read; tests use it to push synthetic events.
  std::function<void(WindowLayer&, int frame)> beforeFrame;
  // Called once per frame when it has been drawn (the debug overlay too), before the swap: the back
  // buffer then holds the frame, for a test to read.
  std::function<void(WindowLayer&, int frame)> beforeSwap;
  // Whether the loop holds itself to the game's frame-rate target when the swap does not wait for the
  // display (tests that count frames turn it off).
  bool pace = true;
};

// The game in a window: every frame the window's events are read (pointer events go to the game
// through PointerFeed; F1 toggles the debug overlay, F2 asks the host for a bug report, P pauses, Esc or
// closing the window quits), the
// game moves on by the real time since the last frame, and the frame is drawn and swapped (at the
// display's rate when vsync is on). A resize sets the engine's screen size.
class WindowLoop {
 public:
  WindowLoop(WindowLayer& window, GameHost& host, GameView& view) : window_(window), host_(host), view_(view) {}

  // Runs until the player quits; answers the number of frames drawn.
  int Run(const LoopOptions& options = {});

  bool Paused() const { return paused_; }
  bool OverlayShown() const { return overlay_; }

 private:
  void HandleEvents(bool& quit);
  // A full-screen advert takes the presses while it shows: the close button closes it, a tap elsewhere
  // opens it. True when the event went to the advert.
  bool AdvertTakes(const InputEvent& e);
  // Waits out the rest of the frame when the swap did not (no vsync).
  void Pace(double frameStart, FrameTimes& times);

  WindowLayer& window_;
  GameHost& host_;
  GameView& view_;
  PointerFeed pointers_;
  DebugOverlay overlayPanel_;
  bool paused_ = false;
  bool pacing_ = false;
  int fastFrames_ = 0;
  bool overlay_ = false;
  bool advertPressed_ = false;
  bool bugReport_ = false;  // asked for this frame: made once it is drawn
  std::vector<std::uint8_t> bugPixels_;
};

}  // namespace frontend
