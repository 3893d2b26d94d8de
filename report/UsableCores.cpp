/*
 * Works out how many workers are worth starting. UsableCores begins with the CPU count from the
 * affinity mask, or the hardware's count if that fails, and lets each readable quota lower it,
 * never raise it.
 */
#include "report/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace report {

std::optional<int> CoresOfCpuMax(const std::string& line) {
  std::istringstream in(line);
  std::string quota;
  long long period = 0;
  if (!(in >> quota >> period) || quota == "max" || period <= 0) return std::nullopt;
  long long q = 0;
  try {
    std::size_t used = 0;
    q = std::stoll(quota, &used);
    // Refuses a quota with trailing characters, such as "2000x", which stoll alone would read as
    // 2000.
    if (used != quota.size() || q <= 0) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // Rounds up: 150000 over 100000 gives 249999 / 100000 = 2.
  return static_cast<int>(std::max(1LL, (q + period - 1) / period));
}

int UsableCores() {
  int cores = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  // The quota of the control group this process is in (the root's cpu.max, as a container sees it).
  std::ifstream cgroup("/proc/self/cgroup");
  std::string entry, path;
  while (std::getline(cgroup, entry)) {
    // The cgroup v2 entry reads "0::/some/group"; dropping three characters leaves the path.
    if (entry.rfind("0::", 0) == 0) path = entry.substr(3);
  }
  for (const std::string& file : {"/sys/fs/cgroup" + path + "/cpu.max", std::string("/sys/fs/cgroup/cpu.max")}) {
    std::ifstream max(file);
    std::string line;
    if (std::getline(max, line)) {
      if (const auto quota = CoresOfCpuMax(line)) cores = std::min(cores, *quota);
    }
  }
  return std::max(1, cores);
}

}  // namespace report
