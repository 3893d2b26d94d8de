#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Shared by the benchmark executables: heap allocation counting through a replaced global operator new,
// and the figure lines that close every benchmark's output (`name value`).
namespace bench {

std::uint64_t AllocationCount();

// Records a figure; every figure is printed, one per line, when the benchmark binary ends.
void Figure(const std::string& name, double value);
void PrintFigures();

// The whole main of a benchmark binary: runs the registered benchmarks, lets `summarise` add the
// figures derived from what they measured, then prints every figure. Returns the exit code.
int Main(int argc, char** argv, const std::function<void()>& summarise = {});

}  // namespace bench
