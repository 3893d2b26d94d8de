// Tweens: 10,000 running position tweens advanced by the frame; time per tween and heap allocations
// per steady-state frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

void BM_PositionTweens(benchmark::State& state) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  for (int i = 0; i < kTweens; ++i) {
    auto& go = e.CreateObject();
    // Endless yoyo so every tween keeps running however long the benchmark goes.
    engine::TweenPosition(go.transform(), engine::Vec3(static_cast<float>(i % 100), 1.0f, 5.0f), 1.0f + (i % 7) * 0.1f)
        .SetEase(static_cast<engine::Ease>(i % engine::kEaseCount))
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  auto& runner = e.GetSystem<engine::TweenRunner>();
  e.RunFrames(3, kFrame);  // every tween has started and read its start value
  double ns = 0;
  std::uint64_t frames = 0;
  const auto allocsBefore = bench::AllocationCount();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    runner.Tweens(kFrame);
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    ++frames;
  }
  const auto allocs = bench::AllocationCount() - allocsBefore;
  bench::Figure("tween.ns_per_tween_frame", ns / static_cast<double>(frames) / kTweens);
  bench::Figure("tween.allocs_per_frame", static_cast<double>(allocs) / static_cast<double>(frames));
  state.SetItemsProcessed(static_cast<int64_t>(frames) * kTweens);
}
BENCHMARK(BM_PositionTweens)->Unit(benchmark::kMicrosecond);

// The same tweens inside whole frames, for the share they take of a frame.
void BM_FramesWithTweens(benchmark::State& state) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  for (int i = 0; i < kTweens; ++i) {
    auto& go = e.CreateObject();
    engine::TweenLocalScale(go.transform(), 2.0f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  e.RunFrames(3, kFrame);
  for (auto _ : state) e.Tick(kFrame);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTweens);
}
BENCHMARK(BM_FramesWithTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::Main(argc, argv); }
