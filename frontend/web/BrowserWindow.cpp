#include "frontend/web/BrowserWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frontend/gl/Gl.h"

namespace frontend {

namespace {

// Where the canvas's top-left corner is in the page's viewport, in CSS pixels.
EM_JS(void, CanvasOrigin, (const char* selector, double* left, double* top), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
  HEAPF64[left >> 3] = rect.left;
  HEAPF64[top >> 3] = rect.top;
});

}  // namespace

BrowserWindow::BrowserWindow(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {}

BrowserWindow::~BrowserWindow() {
  if (context_ <= 0) return;
  Listen(false);
  emscripten_webgl_destroy_context(context_);
}

void BrowserWindow::Listen(bool on) {
  const char* canvas = canvas_.c_str();
  void* self = on ? this : nullptr;
  // The canvas takes every touch: no scrolling, zooming or mouse events made up from them.
  emscripten_set_touchstart_callback(canvas, self, EM_TRUE, on ? OnTouch : nullptr);
  emscripten_set_touchmove_callback(canvas, self, EM_TRUE, on ? OnTouch : nullptr);
  emscripten_set_touchend_callback(canvas, self, EM_TRUE, on ? OnTouch : nullptr);
  emscripten_set_touchcancel_callback(canvas, self, EM_TRUE, on ? OnTouch : nullptr);
  // A press starts on the canvas; its moves and release are followed beyond it.
  emscripten_set_mousedown_callback(canvas, self, EM_TRUE, on ? OnMouse : nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, on ? OnMouse : nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, on ? OnMouse : nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, on ? OnKey : nullptr);
}

bool BrowserWindow::Open(const WindowSettings&, std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;  // the desktop window has no multisampling either
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_TRUE;
  context_ = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
  if (context_ <= 0) {
    if (error) *error = "the browser gives no WebGL 2 context on the page's canvas";
    context_ = 0;
    return false;
  }
  if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
    if (error) *error = "the page's WebGL 2 context cannot be made current";
    return false;
  }
  FitCanvas();
  queue_.clear();  // the first size is read through Width() and Height(), not as a resize
  Listen(true);
  return true;
}

double BrowserWindow::Now() const { return emscripten_get_now() / 1000.0; }

void BrowserWindow::Finish() const {
  if (context_ <= 0) return;
  // WebGL's finish need not wait for anything; reading a pixel back does.
  std::uint8_t pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

double BrowserWindow::PixelRatio() const { return std::min(emscripten_get_device_pixel_ratio(), ratioLimit_); }

void BrowserWindow::FitCanvas() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  const double ratio = PixelRatio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  cssWidth_ = cssWidth;
  cssHeight_ = cssHeight;
  CanvasOrigin(canvas_.c_str(), &cssLeft_, &cssTop_);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
  InputEvent resize;
  resize.kind = InputEvent::Kind::Resize;
  resize.width = width;
  resize.height = height;
  queue_.push_back(resize);
}

bool BrowserWindow::Poll(InputEvent& event) {
  // The page lays the canvas out; a new layout (a turned phone, a resized window) shows here first.
  if (queue_.empty()) FitCanvas();
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

engine::Vec2 BrowserWindow::FromClient(double clientX, double clientY) const {
  const double x = clientX - cssLeft_, y = clientY - cssTop_;
  const double sx = cssWidth_ > 0.0 ? width_ / cssWidth_ : 1.0;
  const double sy = cssHeight_ > 0.0 ? height_ / cssHeight_ : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(height_ - y * sy)};
}

void BrowserWindow::Push(InputEvent::Kind kind, engine::Vec2 position, int pointer) {
  InputEvent e;
  e.kind = kind;
  e.position = position;
  e.pointer = pointer;
  queue_.push_back(e);
}

int BrowserWindow::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& w = *static_cast<BrowserWindow*>(self);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    const int slot = w.fingers_.Slot(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
    if (slot < 0) continue;  // more fingers than pointers, or one that came down before the game
    const engine::Vec2 at = w.FromClient(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      w.Push(InputEvent::Kind::PointerDown, at, slot);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      w.Push(InputEvent::Kind::PointerMove, at, slot);
    } else {
      w.Push(InputEvent::Kind::PointerUp, at, slot);
      w.fingers_.Free(slot);
    }
  }
  return EM_TRUE;
}

int BrowserWindow::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& w = *static_cast<BrowserWindow*>(self);
  const engine::Vec2 at = w.FromClient(static_cast<double>(event->clientX), static_cast<double>(event->clientY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button != 0) return EM_FALSE;
      w.mouseDown_ = true;
      w.Push(InputEvent::Kind::PointerDown, at, 0);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button != 0 || !w.mouseDown_) return EM_FALSE;
      w.mouseDown_ = false;
      w.Push(InputEvent::Kind::PointerUp, at, 0);
      return EM_TRUE;
    default:
      // Moves over the rest of the page matter only while a press that began on the canvas lasts.
      if (!w.mouseDown_ && !(at.x >= 0.0f && at.y >= 0.0f && at.x < w.width_ && at.y < w.height_)) return EM_FALSE;
      w.Push(InputEvent::Kind::PointerMove, at, 0);
      return EM_FALSE;
  }
}

int BrowserWindow::OnKey(int, const EmscriptenKeyboardEvent* event, void* self) {
  auto& w = *static_cast<BrowserWindow*>(self);
  const std::string key = event->key;
  // The keys of typing, for a focused text field (the QA console's): the game's TextFeed takes them
  // only then, and the page keeps their own meaning (EM_FALSE).
  if (key == "Backspace") {
    w.InjectKey(Key::Backspace);
    return EM_FALSE;
  }
  if (event->repeat) return EM_FALSE;
  if (key == "Enter") {
    w.InjectKey(Key::Return);
    return EM_FALSE;
  }
  const auto characters = std::count_if(key.begin(), key.end(), [](char c) { return (c & 0xC0) != 0x80; });
  const bool typed = characters == 1 && !event->ctrlKey && !event->metaKey && !event->altKey;
  if (typed && key != "p" && key != "P") {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = key;
    w.queue_.push_back(e);
    return EM_FALSE;
  }
  const Key k = key == "F1" ? Key::F1 : key == "p" || key == "P" ? Key::P : key == "Escape" ? Key::Escape : Key::Other;
  if (k == Key::Other) return EM_FALSE;  // the page's own keys (reload, zoom) keep working
  w.InjectKey(k);
  if (k == Key::P) {
    InputEvent e;  // its text too, for a focused field (which then takes the key instead of a pause)
    e.kind = InputEvent::Kind::Text;
    e.text = key;
    w.queue_.push_back(e);
  }
  return EM_TRUE;
}

void BrowserWindow::InjectMouse(InputEvent::Kind kind, int x, int y) {
  Push(kind, FromClient(cssLeft_ + x, cssTop_ + y), 0);
}

void BrowserWindow::InjectKey(Key key) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  queue_.push_back(e);
}

}  // namespace frontend
