/*
 * Opens an SDL2 window with an OpenGL context and turns SDL's events into the game's own input
 * events. Open builds SDL, the window, the context and Dear ImGui in that order, and the
 * destructor takes them down in reverse. Poll draws events from SDL's queue, shows them to ImGui
 * and passes them through Translate; the Inject methods push made-up events onto the same queue,
 * so they take the same path as real ones. Pointer positions come out in drawable pixels with y
 * counted upwards, based on the size that RefreshSize stores.
 */
#include "frontend/desktop/SdlWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "frontend/gl/Gl.h"

namespace frontend {

namespace {

// Mesa's drivers keep allocations they never free and are unloaded when the context goes, after which
// a leak checker cannot say whose the leaks were. In sanitizer builds the GL libraries stay loaded to the
// end, so that the leak report names them and their suppressions (tests/frontend/lsan.supp) apply.
void KeepGlLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        // The main program is listed with an empty name, which is skipped.
        if (name && *name &&
            (std::strstr(name, "dri") || std::strstr(name, "mesa") || std::strstr(name, "LLVM") ||
             std::strstr(name, "gallium") || std::strstr(name, "libGL") || std::strstr(name, "libEGL") ||
             std::strstr(name, "glapi") || std::strstr(name, "libX") || std::strstr(name, "libxcb"))) {
          // RTLD_NOLOAD loads nothing new: it only finds a library that is already in and marks it
          // never to be unloaded.
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        // Zero keeps the walk going to the next library.
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

SdlWindow::SdlWindow() = default;

// Also cleans up after an Open that failed part way, as each step is undone only if it was
// reached. ImGui's renderer deletes its GL objects and so has to go while the context still
// exists.
SdlWindow::~SdlWindow() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

// A variable that is set but empty counts as missing.
bool SdlWindow::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// On failure it answers false and leaves what was already made to the destructor. `error` may be
// null.
bool SdlWindow::Open(const WindowSettings& settings, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  // The hints are read while SDL starts, so they are set before SDL_Init.
  if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches are fingers of their own; SDL must not also report them as the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Leaves Ctrl+C and termination signals to the process instead of having SDL turn them into quit
  // events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no video device");
  sdlStarted_ = true;
  // When no window system answers, SDL falls back to drivers that draw nowhere: no window to play in
  // (a hidden one, drawn into a picture, is as good there).
  if (const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
      !settings.offscreen && !settings.hidden && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    if (error)
      *error = "no window system answered (only SDL's '" + driver + "' video driver started, which shows nothing)";
    return false;
  }
  // These describe the context to come and must be set before the window is created.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) return fail("no window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail("no OpenGL 3.3 core context");
  SDL_GL_MakeCurrent(window_, context_);
  KeepGlLibrariesLoaded();
  // Where the driver cannot wait for the display, the window loop paces itself (WindowLoop).
  vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  // Typed text is taken only while a text field is focused (TextInput).
  SDL_StopTextInput();
  RefreshSize();
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // Set last, so that Poll and the destructor touch ImGui only once both back-ends are up.
  imgui_ = true;
  return true;
}

// Stores the size in pixels, which on a high-DPI display can exceed the window's own size; the
// latter stands in when no drawable size is given.
void SdlWindow::RefreshSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (width_ <= 0 || height_ <= 0) SDL_GetWindowSize(window_, &width_, &height_);
}

// Counts from an arbitrary moment, so only differences between two calls mean anything.
double SdlWindow::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Scales window units to drawable pixels and flips y, as SDL counts down from the top. With an
// 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1100). A zero window size
// leaves the scale at 1.
engine::Vec2 SdlWindow::FromWindow(float x, float y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const float sx = w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
  const float sy = h > 0 ? static_cast<float>(height_) / static_cast<float>(h) : 1.0f;
  return {x * sx, static_cast<float>(height_) - y * sy};
}

// Answers false for events the game has no use for. Only the fields that belong to the event's
// kind are written; the rest of `out` keeps what it held.
bool SdlWindow::Translate(const SDL_Event& e, InputEvent& out) {
  switch (e.type) {
    case SDL_QUIT:
      out.kind = InputEvent::Kind::Quit;
      return true;
    case SDL_WINDOWEVENT:
      // SDL can send both for one resize, so the same size may be reported twice.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        RefreshSize();
        out.kind = InputEvent::Kind::Resize;
        out.width = width_;
        out.height = height_;
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        out.kind = InputEvent::Kind::Quit;
        return true;
      }
      return false;
    case SDL_KEYDOWN: {
      const SDL_Keycode sym = e.key.keysym.sym;
      if (e.key.repeat && sym != SDLK_BACKSPACE) return false;  // a held Backspace goes on deleting
      out.kind = InputEvent::Kind::Key;
      out.key = sym == SDLK_F1                               ? Key::F1
                : sym == SDLK_F2                             ? Key::F2
                : sym == SDLK_p                              ? Key::P
                : sym == SDLK_PERIOD                         ? Key::Period
                : sym == SDLK_RIGHT                          ? Key::Right
                : sym == SDLK_ESCAPE                         ? Key::Escape
                : sym == SDLK_BACKSPACE                      ? Key::Backspace
                : sym == SDLK_RETURN || sym == SDLK_KP_ENTER ? Key::Return
                                                             : Key::Other;
      return true;
    }
    case SDL_TEXTINPUT:
      out.kind = InputEvent::Kind::Text;
      out.text = e.text.text;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only the left button counts, and mouse events that SDL derives from touches are dropped,
      // since the finger events report those already.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
      out.position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      out.pointer = 0;
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.kind = InputEvent::Kind::PointerMove;
      out.position = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      out.pointer = 0;
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a finger going down passes true here; a negative slot drops the event.
      const int slot = fingers_.Slot(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (slot < 0) return false;
      out.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                 : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                          : InputEvent::Kind::PointerMove;
      // Finger positions run from 0 to 1 across the window, so they scale straight to pixels
      // without FromWindow: y = 0.25 on a height of 1200 gives 900.
      out.position =
          engine::Vec2(e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_));
      out.pointer = slot;
      // Freed only after the event has taken the slot, so the release still carries the finger's
      // number.
      if (e.type == SDL_FINGERUP) fingers_.Free(slot);
      return true;
    }
    default:
      return false;
  }
}

// Goes on past events that Translate turns down, so false means the queue is empty. ImGui sees
// those too, such as right clicks.
bool SdlWindow::Poll(InputEvent& event) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (imgui_) ImGui_ImplSDL2_ProcessEvent(&e);
    if (Translate(e, event)) return true;
  }
  return false;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

// The back-ends go first because ImGui::NewFrame relies on the display size and time step they
// supply.
void SdlWindow::BeginOverlay() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void SdlWindow::EndOverlay() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool SdlWindow::OverlayWantsPointer() const { return imgui_ && ImGui::GetIO().WantCaptureMouse; }

// Takes window units from the top left, as SDL does; Translate later scales and flips them. The
// zeroed event has mouse id 0, so it is not mistaken for a touch. Any kind other than a move or a
// press is sent as a release.
void SdlWindow::InjectMouse(InputEvent::Kind kind, int x, int y) {
  SDL_Event e{};
  if (kind == InputEvent::Kind::PointerMove) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.type = kind == InputEvent::Kind::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = kind == InputEvent::Kind::PointerDown ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// A key without a match goes out as Space, which Translate reads back as Key::Other.
void SdlWindow::InjectKey(Key key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window_);
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key == Key::F1          ? SDLK_F1
                     : key == Key::F2        ? SDLK_F2
                     : key == Key::P         ? SDLK_p
                     : key == Key::Period    ? SDLK_PERIOD
                     : key == Key::Right     ? SDLK_RIGHT
                     : key == Key::Escape    ? SDLK_ESCAPE
                     : key == Key::Backspace ? SDLK_BACKSPACE
                     : key == Key::Return    ? SDLK_RETURN
                                             : SDLK_SPACE;
  SDL_PushEvent(&e);
}

void SdlWindow::InjectText(const std::string& text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(window_);
  // SDL's event holds a fixed array, so longer text is cut to leave room for the closing zero.
  const size_t n = std::min(text.size(), sizeof(e.text.text) - 1);
  std::memcpy(e.text.text, text.data(), n);
  e.text.text[n] = '\0';
  SDL_PushEvent(&e);
}

// Asking for the state already in force does nothing, so repeated calls do not restart SDL's text
// input.
void SdlWindow::TextInput(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace frontend
