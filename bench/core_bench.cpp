// Engine core: per-frame hook dispatch, routine resumes, event raises, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kComponents = 10000;
constexpr float kFrame = 1.0f / 60.0f;

struct Ticker : engine::Component {
  int count = 0;
  void Update() override { ++count; }
};

struct Host : engine::Component {};

engine::Routine EveryFrame(int& n) {
  for (;;) {
    ++n;
    co_await engine::NextFrame{};
  }
}

struct Listener : engine::Component {
  int sum = 0;
  void OnValue(int v) { sum += v; }
};

using Clock = std::chrono::steady_clock;

// Heap allocations per steady-state frame, for each of the two frame workloads.
double g_allocsUpdates = 0;
double g_allocsRoutines = 0;

// Ticks the engine once per benchmark iteration; gives the nanoseconds per item and the heap
// allocations per frame.
struct FrameCost {
  double nsPerItem = 0;
  double allocsPerFrame = 0;
};
FrameCost MeasureFrames(benchmark::State& state, engine::Engine& e, int items) {
  e.RunFrames(3, kFrame);  // past Start and the first-frame clean-up of the hook lists
  double ns = 0;
  std::uint64_t frames = 0;
  const auto allocsBefore = bench::AllocationCount();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    e.Tick(kFrame);
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    ++frames;
  }
  const auto allocs = bench::AllocationCount() - allocsBefore;
  state.SetItemsProcessed(static_cast<int64_t>(frames) * items);
  const double n = static_cast<double>(frames ? frames : 1);
  return {ns / n / items, static_cast<double>(allocs) / n};
}

void BM_FrameWithUpdates(benchmark::State& state) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  for (int i = 0; i < kComponents; ++i) e.CreateObject().AddComponent<Ticker>();
  const FrameCost cost = MeasureFrames(state, e, kComponents);
  bench::Figure("core.frame_ns_per_component", cost.nsPerItem);
  g_allocsUpdates = cost.allocsPerFrame;
}
BENCHMARK(BM_FrameWithUpdates)->Unit(benchmark::kMicrosecond);

void BM_RoutineResumes(benchmark::State& state) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  auto& host = e.CreateObject().AddComponent<Host>();
  int n = 0;
  for (int i = 0; i < kComponents; ++i) host.StartRoutine(EveryFrame(n));
  const FrameCost cost = MeasureFrames(state, e, kComponents);
  bench::Figure("core.routine_ns_per_resume", cost.nsPerItem);
  g_allocsRoutines = cost.allocsPerFrame;
}
BENCHMARK(BM_RoutineResumes)->Unit(benchmark::kMicrosecond);

void BM_EventRaise(benchmark::State& state) {
  engine::Engine e;
  engine::Event<int> ev;
  std::vector<Listener*> listeners;
  for (int i = 0; i < 8; ++i) {
    auto& l = e.CreateObject().AddComponent<Listener>();
    ev.Add(&l, &Listener::OnValue);
    listeners.push_back(&l);
  }
  constexpr int kBatch = 1000;
  double ns = 0;
  std::uint64_t raises = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) ev.Invoke(i);
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    raises += kBatch;
  }
  benchmark::DoNotOptimize(listeners[0]->sum);
  bench::Figure("core.event_ns_per_raise", ns / static_cast<double>(raises));
}
BENCHMARK(BM_EventRaise);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, [] {
    // One figure covers both frame workloads: the larger of the two.
    bench::Figure("core.allocs_per_frame", std::max(g_allocsUpdates, g_allocsRoutines));
  });
}
