#pragma once

#include <string>

#include "engine/core/Math.h"

namespace frontend {

// What the game asks of the window system: open a window with a GL context, hand over input one event
// at a time, swap. The desktop layer is SdlWindow; a web build brings its own.
struct WindowSettings {
  std::string title = "swingrun";
  int width = 540;
  int height = 960;
  bool hidden = false;     // no window on screen (pictures are drawn offscreen)
  bool offscreen = false;  // no display at all: SDL's offscreen driver
  bool vsync = true;
};

enum class Key { Other, F1, F2, P, Escape, Period, Right, Backspace, Return };

// One input event. Positions are pixels of the drawing surface, origin bottom-left, as the engine
// counts them.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Key, Text, Resize, Quit };
  Kind kind = Kind::Quit;
  engine::Vec2 position{0.0f};
  int pointer = 0;  // the mouse is pointer 0; fingers are numbered in the order they came down
  Key key = Key::Other;
  int width = 0, height = 0;  // Resize: the new drawing size
  std::string text;           // Text: what the keyboard typed, UTF-8
};

class WindowLayer {
 public:
  virtual ~WindowLayer() = default;
  // False with `error` set when no window or no GL 3.3 / ES 3.0 context can be had.
  virtual bool Open(const WindowSettings& settings, std::string* error) = 0;
  // The next waiting event; false when there is none.
  virtual bool Poll(InputEvent& event) = 0;
  virtual void Swap() = 0;
  // Whether Swap waits for the display's refresh (vsync could be had).
  virtual bool Vsync() const { return false; }
  // Whether typed text is wanted (a text field is focused): the system's text input starts or stops.
  virtual void TextInput(bool on) { (void)on; }
  // The drawing surface in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Seconds on a steady clock.
  virtual double Now() const = 0;
  // The debug overlay's frame: begin before building it, end to draw it over the frame.
  virtual void BeginOverlay() = 0;
  virtual void EndOverlay() = 0;
  // Whether the overlay wants the mouse (a press on it is not a press in the game).
  virtual bool OverlayWantsPointer() const = 0;
  // For tests: pushes a mouse event as the window system would deliver it (window coordinates, origin
  // top-left).
  virtual void InjectMouse(InputEvent::Kind kind, int x, int y) = 0;
  // For tests: pushes a key press.
  virtual void InjectKey(Key key) = 0;
  // For tests: pushes typed text as the keyboard would.
  virtual void InjectText(const std::string& text) { (void)text; }
};

}  // namespace frontend
