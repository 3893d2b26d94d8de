// swingrun in the browser. The page (index.html) loads swingrun.js, which loads the .wasm and the packed
// content; main() reads the page's options, then the profile folder is read back from IndexedDB and
// swingrun_start() opens the WebGL 2 canvas and boots the game, which then moves on and is drawn once
// per animation frame of the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "frontend/GameView.h"
#include "frontend/PointerFeed.h"
#include "frontend/TextFeed.h"
#include "frontend/web/BrowserWindow.h"
#include "web/src/BrowserStorage.h"
#include "web/src/WebGame.h"
#include "web/src/WebOptions.h"

extern "C" {
void swingrun_mount_data(const char* folder);
void swingrun_page_ready(int ok, const char* message);
int swingrun_profile_stopped();
}

namespace {

struct Page {
  web::WebOptions options;
  frontend::BrowserWindow window;
  std::unique_ptr<frontend::GameView> view;
  std::unique_ptr<web::WebGame> game;
  frontend::PointerFeed pointers;
  bool paused = false;    // P
  bool pageHeld = false;  // the page's pause screen, shown after the page was hidden
  double lastFrame = 0.0;
  std::string status;
  // Frames that run late lower the pixel ratio (never below 1): the time between frames, summed over
  // a window of frames played.
  double lateWindowMs = 0.0;
  int lateWindowFrames = 0;
};

// The page is the one object the browser's callbacks reach.
Page& ThePage() {
  static Page page;
  return page;
}

void HandleEvents(Page& page) {
  frontend::InputEvent e;
  while (page.window.Poll(e)) {
    // A focused text field (the QA console's, in tester mode) takes the keyboard first.
    if (page.game->TakesPlayerInput() && frontend::TextFeed::Feed(page.game->Engine(), e)) continue;
    switch (e.kind) {
      case frontend::InputEvent::Kind::Resize:
        page.game->Resize(e.width, e.height);
        break;
      case frontend::InputEvent::Kind::Key:
        if (e.key == frontend::Key::P) page.paused = !page.paused;
        break;
      case frontend::InputEvent::Kind::Quit:
        break;  // a page is left, not quit: see swingrun_page_hidden
      default:
        if (page.game->TakesPlayerInput()) page.pointers.Feed(page.game->Engine(), e);
        break;
    }
  }
}

// Below 45 frames a second on the average of 90 frames of play, the drawing buffer loses half a
// pixel per CSS pixel (down to 1). A bench run keeps its ratio, so that its figures compare.
void AdaptPixelRatio(Page& page, float seconds) {
  constexpr int kWindow = 90;
  constexpr double kLateMs = 1000.0 / 45.0;
  if (page.options.bench || page.paused || page.pageHeld || !page.game->Playing()) {
    page.lateWindowMs = 0.0;
    page.lateWindowFrames = 0;
    return;
  }
  page.lateWindowMs += seconds * 1000.0;
  if (++page.lateWindowFrames < kWindow) return;
  const double mean = page.lateWindowMs / page.lateWindowFrames;
  page.lateWindowMs = 0.0;
  page.lateWindowFrames = 0;
  const double ratio = page.window.PixelRatio();
  if (mean > kLateMs && ratio > 1.0) {
    const double lower = std::max(1.0, ratio - 0.5);
    std::printf("swingrun: frames take %.1f ms: drawing at pixel ratio %.2g instead of %.2g\n", mean, lower, ratio);
    page.window.SetPixelRatioLimit(lower);
  }
}

void Frame() {
  Page& page = ThePage();
  if (!page.game || page.game->Quitted()) {
    emscripten_cancel_main_loop();
    return;
  }
  // Another tab plays the profile now: this one stands still until the player takes it back.
  if (swingrun_profile_stopped()) return;
  const double now = page.window.Now();
  const float seconds = page.lastFrame > 0.0 ? static_cast<float>(now - page.lastFrame) : 1.0f / 60.0f;
  page.lastFrame = now;
  HandleEvents(page);
  AdaptPixelRatio(page, seconds);
  const bool timed = page.game->Timing();
  if (!page.paused && !page.pageHeld) page.game->Frame(seconds);
  page.view->Render(page.game->Engine(), page.window.Width(), page.window.Height());
  if (page.paused) page.view->DrawPaused(page.window.Width(), page.window.Height());
  if (timed) {
    // As the desktop's figure counts a frame: the game's tick, the drawing and the GL work finished.
    page.window.Finish();
    page.game->RecordFrame((page.window.Now() - now) * 1000.0);
  }
  page.window.Swap();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  Page& page = ThePage();
  if (!event->hidden || !page.game) return EM_FALSE;
  page.game->Hidden();
  web::FlushToBrowser();
  return EM_FALSE;
}

void Fail(const std::string& why) {
  std::fprintf(stderr, "swingrun: %s\n", why.c_str());
  swingrun_page_ready(0, why.c_str());
}

}  // namespace

extern "C" {

// Called by the page once the profile folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void swingrun_start() {
  Page& page = ThePage();
  std::string why;
  page.window.SetPixelRatioLimit(page.options.maxPixelRatio);
  if (!page.window.Open(frontend::WindowSettings{}, &why)) return Fail(why);
  page.view = std::make_unique<frontend::GameView>();
  if (!page.view->Init("/content", &why)) return Fail(why);
  page.game = std::make_unique<web::WebGame>(page.options);
  if (!page.game->Boot("/content", web::kDataFolder, &why)) return Fail(why);
  page.game->Resize(page.window.Width(), page.window.Height());
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  swingrun_page_ready(1, "");
  // 0: one frame per animation frame of the page, at the display's rate.
  emscripten_set_main_loop(Frame, 0, false);
}

// The page is going away (closed, reloaded, navigated from): the game quits, and what it saved is
// written to IndexedDB at once.
EMSCRIPTEN_KEEPALIVE void swingrun_page_hidden() {
  Page& page = ThePage();
  if (page.game) page.game->Quit();
  web::FlushToBrowser();
}

// The page's pause screen holds the game still (after the page was hidden) and lets it go on.
EMSCRIPTEN_KEEPALIVE void swingrun_hold(int held) { ThePage().pageHeld = held != 0; }

// The game's state for the page and its tests, as JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* swingrun_status() {
  Page& page = ThePage();
  page.status = page.game ? page.game->Status() : std::string("{\"phase\":\"loading\"}");
  return page.status.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  std::string why;
  if (!web::ParseWebOptions(argc, argv, ThePage().options, &why)) {
    Fail(why);
    return 2;
  }
  swingrun_mount_data(web::kDataFolder);  // calls swingrun_start() once the folder is read back
  return 0;
}
