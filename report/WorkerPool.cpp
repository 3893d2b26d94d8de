/*
 * Runs a queue of jobs as child processes from one thread. RunWorkers fills free places by forking
 * through Start, then polls the pipes of the running children, empties them with Drain and checks
 * each child for its end or its deadline. A Worker entry holds a child's pid, pipes and partial
 * outcome, and leaves the list before the outcome goes to the callback. The pipes have to be
 * emptied while a child runs, since a child blocks once its pipe is full.
 */
#include "report/WorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace report {

namespace {

constexpr std::size_t kMaxErr = 4096;
constexpr std::size_t kMaxOut = 64u * 1024u * 1024u;

// The descriptors are plain ints with no destructor to close them, so whoever removes an entry
// must close them and reap the pid first.
struct Worker {
  std::size_t job = 0;
  pid_t pid = -1;
  int out = -1;
  int err = -1;
  std::chrono::steady_clock::time_point deadline;
  WorkerOutcome outcome;
};

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads what is there; false at the end of the stream.
bool Drain(int fd, std::string& into, std::size_t keep, bool tail) {
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<std::size_t>(n));
      // With a limit of 4096, 4000 bytes held and 200 read, the oldest 104 go. Without tail the
      // resize below cuts the new end instead, and reading goes on so that the child cannot stall
      // on a full pipe.
      if (into.size() > keep && tail) into.erase(0, into.size() - keep);
      if (into.size() > keep) into.resize(keep);
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    // An empty pipe that is still open gives true; another read error is treated like the end of
    // the stream.
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

bool Start(const std::string& exe, const std::vector<std::string>& args, Worker& w, std::string* why) {
  int out[2], err[2];
  // Close-on-exec keeps other workers from inheriting these ends; the copies that dup2 makes for
  // the child do not carry the flag.
  if (pipe2(out, O_CLOEXEC) != 0) {
    *why = "cannot make a pipe";
    return false;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    *why = "cannot make a pipe";
    return false;
  }
  // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
  std::vector<std::string> strings{exe};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into strings, which must not grow or change from here on.
  for (auto& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    execv(argv[0], argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and the stdio buffers copied
    // from the parent, which could otherwise be written twice.
    _exit(127);
  }
  // While the parent held a write end, read would never report the end of the stream.
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    *why = "cannot start a worker process";
    return false;
  }
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  fcntl(err[0], F_SETFL, O_NONBLOCK);
  w.pid = pid;
  w.out = out[0];
  w.err = err[0];
  return true;
}

}  // namespace

std::string WorkerOutcome::Describe(std::chrono::milliseconds limit) const {
  if (timedOut) {
    return "the worker was killed after " + std::to_string(limit.count() / 1000) + " s without an end";
  }
  if (signal != 0) return "the worker was killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "the worker ended with exit status " + std::to_string(exitCode);
}

void RunWorkers(const std::string& exe, const std::vector<std::vector<std::string>>& jobs, int parallel,
                std::chrono::milliseconds limit, const std::function<void(std::size_t job, WorkerOutcome)>& done) {
  // With 0 places no job could start and the loop below would never finish.
  parallel = std::max(parallel, 1);
  std::vector<Worker> running;
  std::size_t next = 0;
  // A child that is never waited for would be left behind when this ends by an exception.
  struct Reaper {
    std::vector<Worker>& running;
    ~Reaper() {
      for (Worker& w : running) {
        kill(w.pid, SIGKILL);
        waitpid(w.pid, nullptr, 0);
        CloseFd(w.out);
        CloseFd(w.err);
      }
    }
  } reaper{running};
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
      Worker w;
      w.job = next;
      std::string why;
      if (!Start(exe, jobs[next], w, &why)) {
        // exitCode stays -1, so Clean() is false, and the reason takes the place of the error
        // output.
        WorkerOutcome failed;
        failed.err = why;
        done(next++, std::move(failed));
        continue;
      }
      w.deadline = std::chrono::steady_clock::now() + limit;
      running.push_back(std::move(w));
      ++next;
    }
    std::vector<pollfd> fds;
    for (const Worker& w : running) {
      if (w.out >= 0) fds.push_back({w.out, POLLIN, 0});
      if (w.err >= 0) fds.push_back({w.err, POLLIN, 0});
    }
    // A short wait: the deadlines are looked at every round, whatever the pipes do.
    if (!fds.empty()) poll(fds.data(), fds.size(), 50);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = running.begin(); it != running.end();) {
      Worker& w = *it;
      if (w.out >= 0 && !Drain(w.out, w.outcome.out, kMaxOut, false)) CloseFd(w.out);
      if (w.err >= 0 && !Drain(w.err, w.outcome.err, kMaxErr, true)) CloseFd(w.err);
      int status = 0;
      pid_t ended = waitpid(w.pid, &status, WNOHANG);
      if (ended == 0 && now > w.deadline) {
        kill(w.pid, SIGKILL);
        ended = waitpid(w.pid, &status, 0);
        w.outcome.timedOut = true;
      }
      if (ended == 0) {
        ++it;
        continue;
      }
      // Whatever it wrote before it ended is still in the pipes.
      if (w.out >= 0) Drain(w.out, w.outcome.out, kMaxOut, false);
      if (w.err >= 0) Drain(w.err, w.outcome.err, kMaxErr, true);
      CloseFd(w.out);
      CloseFd(w.err);
      if (!w.outcome.timedOut && ended > 0 && WIFEXITED(status)) {
        w.outcome.exitCode = WEXITSTATUS(status);
      } else if (!w.outcome.timedOut && ended > 0 && WIFSIGNALED(status)) {
        w.outcome.signal = WTERMSIG(status);
      }
      const std::size_t job = w.job;
      WorkerOutcome outcome = std::move(w.outcome);
      // Erased before done is called: should done throw, the Reaper must not signal a pid that is
      // already reaped and may belong to another process.
      it = running.erase(it);
      done(job, std::move(outcome));
    }
  }
}

std::string ThisExecutable() {
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace report
