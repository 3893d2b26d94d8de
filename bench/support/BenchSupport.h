#pragma once

#include <cstdint>
#include <string>

// Shared by the benchmark executables: heap allocation counting through a replaced global operator new,
// and the figure lines that close every benchmark's output (`name value`).
namespace bench {

std::uint64_t AllocationCount();

// Records a figure; every figure is printed, one per line, when the benchmark binary ends.
void Figure(const std::string& name, double value);
void PrintFigures();

}  // namespace bench
