#pragma once

#include <string>

#include "frontend/gl/Gl.h"

namespace frontend {

// A vertex and fragment shader linked into one program. The sources are written without a version
// line: kShaderHeader is put in front of both.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with `error` set when a stage does not compile or the program does not link.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint Id() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace frontend
