/*
 * Starts a program with its output going to two files, then watches it by polling. The output is
 * read back from those files by path, so it can be looked at while the child still writes. status_
 * ties the methods together: -1 means the child has not been reaped, and another value keeps
 * Signal and the destructor from touching a pid the system may have given to another process.
 */
#include "tests/app/cli/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Numbers the children of this process, so that several can share one scratch folder without
// overwriting each other's files.
std::atomic<int> g_children{0};

}  // namespace

extern char** environ;

ChildProcess::ChildProcess(const std::string& exe, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env, const std::string& scratch) {
  const int n = g_children++;
  outPath_ = scratch + "/child-" + std::to_string(n) + ".out";
  errPath_ = scratch + "/child-" + std::to_string(n) + ".err";
  // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    // Names given in env are left out here, so that none of them ends up in the list twice.
    if (name == "SWINGRUN_DATA" || name == "XDG_DATA_HOME" || env.count(name)) continue;
    envStrings.push_back(entry);
  }
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  // Pointers are taken once the list is complete, since growing a vector can move its strings.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{exe};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out, 1);
    dup2(err, 2);
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out);
  close(err);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && status_ == -1) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

int ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return -1;
  if (status_ != -1) return status_;
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      status_ = -2;  // reaped; reported as a timeout
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Exit status 3 gives 3; death by SIGTERM (15) gives 128 + 15 = 143.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (Out().find(text) != std::string::npos) return true;
    int status = 0;
    if (status_ != -1 || waitpid(pid_, &status, WNOHANG) != 0) {
      // The waitpid above has reaped the child, so its status is kept here for a later Wait.
      if (status_ == -1) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // The child may have written the text between the check above and its end, so the file is
      // read once more.
      return Out().find(text) != std::string::npos;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void ChildProcess::Signal(int sig) {
  if (pid_ > 0 && status_ == -1) kill(pid_, sig);
}

std::string ChildProcess::Out() const { return ReadFile(outPath_); }
std::string ChildProcess::Err() const { return ReadFile(errPath_); }

Outcome RunToEnd(const std::string& exe, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env, const std::string& scratch) {
  ChildProcess child(exe, args, env, scratch);
  Outcome r;
  // Waiting comes first, so that the files are complete when read, or hold what was written before
  // the kill.
  r.code = child.Wait();
  r.out = child.Out();
  r.err = child.Err();
  return r;
}
