#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Runs the swingrun executable as a player would, and what it answered.
struct SwingrunResult {
  int code = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// `swingrun ARGS...` with a clean data environment: HOME is `home`, plus `env` (e.g. "SWINGRUN_DATA=/x");
// stderr goes through `stderrFile`.
inline SwingrunResult RunSwingrun(const std::vector<std::string>& args, const std::string& home,
                                  const std::string& stderrFile, const std::string& env = "") {
  std::string cmd =
      "env -u SWINGRUN_DATA -u XDG_DATA_HOME HOME=" + ShellQuote(home) + " " + env + " " + ShellQuote(SWINGRUN_EXE);
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  cmd += " 2>" + ShellQuote(stderrFile);
  SwingrunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(stderrFile);
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}
