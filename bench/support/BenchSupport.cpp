/*
 * Counts heap allocations by replacing the global operator new, and keeps the named figures that a
 * benchmark binary prints when it ends. The replaced forms share one counter, which a benchmark
 * reads before and after a stretch of work to get the difference. Main runs the registered
 * benchmarks, then the summary callback, and prints last, so figures worked out from finished
 * measurements still come out.
 */
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace {
std::atomic<std::uint64_t> g_allocations{0};

std::vector<std::pair<std::string, double>>& Figures() {
  static std::vector<std::pair<std::string, double>> figures;
  return figures;
}
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for running out of memory, so a request for 0
  // bytes asks for 1.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace bench {

std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void Figure(const std::string& name, double value) {
  for (auto& f : Figures()) {
    // The library may run a benchmark function several times; the last run's value replaces
    // earlier ones.
    if (f.first == name) {
      f.second = value;
      return;
    }
  }
  Figures().emplace_back(name, value);
}

void PrintFigures() {
  for (auto& [name, value] : Figures()) std::printf("%s %g\n", name.c_str(), value);
  std::fflush(stdout);
}

int Main(int argc, char** argv, const std::function<void()>& summarise) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (summarise) summarise();
  PrintFigures();
  return 0;
}

}  // namespace bench
