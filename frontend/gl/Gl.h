#pragma once

// The one place the OpenGL headers come in. The renderer uses only what OpenGL ES 3.0 / WebGL 2 also
// has; on the desktop that is OpenGL 3.3 core, whose entry points libOpenGL exports. A web build
// includes <GLES3/gl3.h> instead and its shaders take the other version line.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

namespace frontend {

// The first lines of every shader: the version, and a default precision where the language wants one.
#if defined(__EMSCRIPTEN__)
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace frontend
