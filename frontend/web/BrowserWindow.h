#pragma once

#include <deque>
#include <string>

#include "frontend/FingerSlots.h"
#include "frontend/WindowLayer.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;

namespace frontend {

// The window layer in a web page: a WebGL 2 context on the page's canvas (the element given by
// `canvasSelector`), its drawing surface kept at the canvas's CSS size times the device pixel ratio,
// capped (a change comes as a Resize event), the page's touches as fingers (numbered in the order they came
// down, so the first finger is pointer 0) and the mouse as pointer 0. The browser shows a frame when
// the page's animation frame callback returns, so Swap has nothing to do; there is no debug overlay.
// One at a time per page.
class BrowserWindow final : public WindowLayer {
 public:
  explicit BrowserWindow(std::string canvasSelector = "#canvas");
  ~BrowserWindow() override;
  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;

  // `settings` are the desktop's: the page decides the canvas's size, the browser the swap rate.
  bool Open(const WindowSettings& settings, std::string* error) override;
  bool Poll(InputEvent& event) override;
  void Swap() override {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  double Now() const override;
  void BeginOverlay() override {}
  void EndOverlay() override {}
  bool OverlayWantsPointer() const override { return false; }
  // `x`, `y`: CSS pixels of the canvas, origin top-left.
  void InjectMouse(InputEvent::Kind kind, int x, int y) override;
  void InjectKey(Key key) override;

  // Waits until the GL work of the frame so far is done (for timing a frame).
  void Finish() const;

  // The drawing surface's pixels per CSS pixel at most (the device's ratio when it is lower); a change
  // resizes the surface on the next Poll.
  void SetPixelRatioLimit(double limit) { ratioLimit_ = limit; }
  double PixelRatioLimit() const { return ratioLimit_; }
  // The ratio the surface has now: the device's, capped by the limit.
  double PixelRatio() const;

 private:
  static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static int OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  // Starts (or stops) taking the page's touch, mouse and key events.
  void Listen(bool on);
  void FitCanvas();
  // The page's viewport position in CSS pixels (origin top-left) to drawing pixels (origin bottom-left).
  engine::Vec2 FromClient(double clientX, double clientY) const;
  void Push(InputEvent::Kind kind, engine::Vec2 position, int pointer);

  std::string canvas_;
  int context_ = 0;
  int width_ = 0, height_ = 0;
  double cssLeft_ = 0.0, cssTop_ = 0.0, cssWidth_ = 0.0, cssHeight_ = 0.0;
  double ratioLimit_ = 2.0;
  FingerSlots fingers_;
  bool mouseDown_ = false;
  std::deque<InputEvent> queue_;
};

}  // namespace frontend
