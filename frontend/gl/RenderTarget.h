#pragma once

#include "frontend/gl/Gl.h"

namespace frontend {

// A framebuffer of its own (colour and depth) to draw pictures into, whatever the window shows or
// whether it is shown at all.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // False when the framebuffer is not complete.
  bool Create(int width, int height);
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
  static void Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

 private:
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
};

}  // namespace frontend
