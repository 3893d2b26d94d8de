// swingrun in the browser. The page (index.html) loads swingrun.js, which loads the .wasm and the packed
// content; main() reads the page's options, then the profile folder is read back from IndexedDB and
// swingrun_start() boots the game, which runs one frame per animation frame of the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "web/src/BrowserStorage.h"
#include "web/src/WebGame.h"
#include "web/src/WebOptions.h"

extern "C" {
void swingrun_mount_data(const char* folder);
void swingrun_page_ready(int ok, const char* message);
}

namespace {

struct Page {
  web::WebOptions options;
  std::unique_ptr<web::WebGame> game;
  double lastFrame = 0.0;
  int touchId = -1;  // the finger that is the pointer: the first one down
  int width = 0;
  int height = 0;
  std::string status;
};

// The page is the one object the browser's callbacks reach.
Page& ThePage() {
  static Page page;
  return page;
}

const char* kCanvas = "#canvas";

void FitCanvas() {
  Page& page = ThePage();
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(cssWidth * ratio + 0.5));
  const int height = std::max(1, static_cast<int>(cssHeight * ratio + 0.5));
  if (width == page.width && height == page.height) return;
  page.width = width;
  page.height = height;
  emscripten_set_canvas_element_size(kCanvas, width, height);
  page.game->Resize(width, height);
}

// Touch and mouse positions come in CSS pixels of the canvas; the game works in its device pixels.
float DevicePixels(long css) { return static_cast<float>(css * emscripten_get_device_pixel_ratio()); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
  Page& page = ThePage();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    const float x = DevicePixels(t.targetX), y = DevicePixels(t.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && page.touchId < 0) {
      page.touchId = t.identifier;
      page.game->PointerDown(x, y);
    } else if (t.identifier != page.touchId) {
      continue;  // another finger: only the first one steers
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      page.game->PointerMove(x, y);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      page.game->PointerUp(x, y);
      page.touchId = -1;
    }
  }
  return EM_TRUE;  // no scrolling, zooming or synthetic mouse events from the page's touches
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
  Page& page = ThePage();
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const float x = DevicePixels(event->targetX), y = DevicePixels(event->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) page.game->PointerDown(x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && (event->buttons & 1)) page.game->PointerMove(x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) page.game->PointerUp(x, y);
  return EM_TRUE;
}

void Frame() {
  Page& page = ThePage();
  if (!page.game || page.game->Quitted()) {
    emscripten_cancel_main_loop();
    return;
  }
  const double now = emscripten_get_now();
  const float seconds = page.lastFrame > 0.0 ? static_cast<float>((now - page.lastFrame) / 1000.0) : 1.0f / 60.0f;
  page.lastFrame = now;
  FitCanvas();
  page.game->Frame(seconds);
}

}  // namespace

extern "C" {

// Called by the page once the profile folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void swingrun_start() {
  Page& page = ThePage();
  page.game = std::make_unique<web::WebGame>(page.options);
  std::string why;
  if (!page.game->Boot("/content", web::kDataFolder, &why)) {
    std::fprintf(stderr, "swingrun: %s\n", why.c_str());
    swingrun_page_ready(0, why.c_str());
    return;
  }
  FitCanvas();
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  swingrun_page_ready(1, "");
  // 0: one frame per animation frame of the page, at the display's rate.
  emscripten_set_main_loop(Frame, 0, false);
}

// The page is going away (closed, reloaded, navigated from): the game quits and keeps what it saved.
EMSCRIPTEN_KEEPALIVE void swingrun_page_hidden() {
  Page& page = ThePage();
  if (page.game) page.game->Quit();
}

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
    std::fprintf(stderr, "swingrun: %s\n", why.c_str());
    swingrun_page_ready(0, why.c_str());
    return 2;
  }
  swingrun_mount_data(web::kDataFolder);  // calls swingrun_start() once the folder is read back
  return 0;
}
