#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

// The swingrun executable run as a child process, its output going to files in `scratch`, with a
// bounded wait: a child that outlives its wait is killed and reported as timed out, never waited for
// for ever.
class ChildProcess {
 public:
  // Starts `exe args...` with the environment of this process minus SWINGRUN_DATA and XDG_DATA_HOME,
  // plus `env` (HOME among them, so that a default profile lands in a scratch folder).
  ChildProcess(const std::string& exe, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, const std::string& scratch);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits for the child to end; its exit status, 128 + the signal that ended it, or -1 on timeout.
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(120));
  // Waits until the child's standard output holds `text`; false when the child ends or the wait is up first.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(60));
  void Signal(int sig);

  std::string Out() const;
  std::string Err() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string outPath_;
  std::string errPath_;
};

// Runs the child to its end (bounded) and gathers what it said.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};
Outcome RunToEnd(const std::string& exe, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env, const std::string& scratch);
