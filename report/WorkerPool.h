#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace report {

// How a worker process ended.
struct WorkerOutcome {
  int exitCode = -1;      // its exit status; -1 when a signal ended it or it was killed
  int signal = 0;         // the signal that ended it, or 0
  bool timedOut = false;  // it outlived its time and was killed
  std::string out;        // what it wrote to its standard output
  std::string err;        // and to its standard error (the last few kilobytes)

  bool Clean() const { return exitCode == 0 && !timedOut; }
  // "exit status 3", "killed by signal 9", "killed after 30 s without an end".
  std::string Describe(std::chrono::milliseconds limit) const;
};

// Runs `exe` once for each argument list of `jobs`, at most `parallel` at a time, each in a child process
// of its own with standard input from /dev/null. A child that has not ended `limit` after it started is
// killed. `done` hears each job's outcome, in the order they end, on the calling thread.
void RunWorkers(const std::string& exe, const std::vector<std::vector<std::string>>& jobs, int parallel,
                std::chrono::milliseconds limit, const std::function<void(std::size_t job, WorkerOutcome)>& done);

// The executable of this process (to start workers of the same program); empty when it cannot be told.
std::string ThisExecutable();

}  // namespace report
