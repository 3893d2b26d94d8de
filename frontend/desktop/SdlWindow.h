#pragma once

#include "frontend/FingerSlots.h"
#include "frontend/WindowLayer.h"

struct SDL_Window;
union SDL_Event;

namespace frontend {

// The desktop window layer on SDL2: a resizable window (or a hidden one, or none at all through SDL's
// offscreen driver) with an OpenGL 3.3 core context, mouse and touch input, and the Dear ImGui SDL2 and
// OpenGL 3 back-ends for the debug overlay. One at a time per process.
class SdlWindow final : public WindowLayer {
 public:
  SdlWindow();
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Open(const WindowSettings& settings, std::string* error) override;
  bool Poll(InputEvent& event) override;
  void Swap() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  double Now() const override;
  void BeginOverlay() override;
  void EndOverlay() override;
  bool OverlayWantsPointer() const override;
  void InjectMouse(InputEvent::Kind kind, int x, int y) override;
  void InjectKey(Key key) override;
  void InjectText(const std::string& text) override;
  bool Vsync() const override { return vsync_; }
  void TextInput(bool on) override;

  // Whether a display is there to open a window on (DISPLAY or WAYLAND_DISPLAY set).
  static bool DisplayAvailable();

 private:
  bool Translate(const SDL_Event& e, InputEvent& out);
  engine::Vec2 FromWindow(float x, float y) const;
  void RefreshSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool imgui_ = false;
  bool sdlStarted_ = false;
  int width_ = 0, height_ = 0;
  bool vsync_ = false;
  bool textInput_ = false;
  FingerSlots fingers_;
};

}  // namespace frontend
