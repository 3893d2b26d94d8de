#pragma once

#include <optional>
#include <string>

namespace report {

// The cores this process may run on: the CPUs of its affinity mask (what `taskset` or a container's
// cpuset leaves it), fewer when its control group's CPU quota (cgroup v2 `cpu.max`) allows less; at
// least 1. The report's default worker count.
int UsableCores();

// The whole cores a cgroup v2 `cpu.max` line allows ("200000 100000" -> 2, "150000 100000" -> 2,
// rounded up); nothing for "max ..." (no quota) or a line it cannot read.
std::optional<int> CoresOfCpuMax(const std::string& line);

}  // namespace report
