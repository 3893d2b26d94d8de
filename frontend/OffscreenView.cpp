/*
 * Renders frames into a framebuffer of fixed size behind a hidden window and reads them back. Open
 * must succeed before anything is drawn, since Draw uses the target and view it creates.
 */
#include "frontend/OffscreenView.h"

#include "frontend/gl/Gl.h"

namespace frontend {

OffscreenView::OffscreenView() = default;

OffscreenView::~OffscreenView() {
  // GL objects go while the context still exists.
  view_.reset();
  target_.reset();
}

bool OffscreenView::Open(int width, int height, const std::string& contentFolder, std::string* error) {
  WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.hidden = true;
  settings.offscreen = !SdlWindow::DisplayAvailable();
  settings.vsync = false;
  std::string why;
  if (!window_.Open(settings, &why)) {
    if (error) *error = "no OpenGL context can be had for the picture (" + why + ")";
    return false;
  }
  // The window is opened first because the target and the view need its GL context.
  target_ = std::make_unique<RenderTarget>();
  if (!target_->Create(width, height)) {
    if (error) *error = "no framebuffer of " + std::to_string(width) + "x" + std::to_string(height) + " can be made";
    return false;
  }
  view_ = std::make_unique<GameView>();
  if (!view_->Init(contentFolder, &why)) {
    if (error) *error = "the renderer cannot start: " + why;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

// Leaves the target bound, so that Capture can read from it before unbinding.
void OffscreenView::Draw(engine::Engine& engine) {
  target_->Bind();
  view_->Render(engine, width_, height_);
}

// Blocks until GL has carried out every command issued so far.
void OffscreenView::Finish() { glFinish(); }

void OffscreenView::Capture(engine::Engine& engine, std::vector<std::uint8_t>& rgba) {
  Draw(engine);
  view_->ReadPixels(width_, height_, rgba);
  RenderTarget::Unbind();
}

}  // namespace frontend
