#!/usr/bin/env bash
# Prints the cores this process may use: nproc (its CPU affinity, as `taskset` or a container's cpuset
# leaves it), fewer when its control group's CPU quota (cgroup v2 cpu.max) allows less. Make's JOBS
# default.
cores=$(nproc)
cg=$(sed -n 's/^0:://p' /proc/self/cgroup 2>/dev/null)
for f in "/sys/fs/cgroup$cg/cpu.max" /sys/fs/cgroup/cpu.max; do
  if read -r quota period 2>/dev/null <"$f" && [ "$quota" != max ] && [ "${period:-0}" -gt 0 ] 2>/dev/null; then
    q=$(((quota + period - 1) / period))
    if [ "$q" -ge 1 ] && [ "$q" -lt "$cores" ]; then cores=$q; fi
  fi
done
echo "$cores"
