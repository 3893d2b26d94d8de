// The renderer at level 12's finish fight, 540x960, drawn offscreen (SDL's offscreen driver and Mesa's
// software renderer, llvmpipe, where there is no display), the bot playing. Figures:
//   render.ms_per_frame_level12_finish   median wall time of a whole frame: the game's tick, the
//                                        drawing and the GL work finished
//   render.draw_ms_level12_finish        median of the drawing part alone (draw and finish)
//   render.draw_calls_level12_finish     draw calls of a frame (the largest seen), to stay under 60
//   render.allocs_per_frame              heap allocations the front-end makes in a warm frame
//   render.frame_allocs_level12_finish   heap allocations of a whole warm frame (the game's tick and the
//                                        drawing)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"
#include "frontend/GameView.h"
#include "frontend/OffscreenView.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool FinishStarted(const bot::BotSession& session) {
  for (const std::string& line : session.TraceLines()) {
    if (line.find("\"finish_start\"") != std::string::npos) return true;
  }
  return false;
}

void BM_RenderLevel12Finish(benchmark::State& state) {
  frontend::OffscreenView view;
  std::string error;
  if (!view.Open(kWidth, kHeight, SWINGRUN_CONTENT_DIR, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bot::SessionOptions options;
  options.content = SWINGRUN_CONTENT_DIR;
  options.startLevel = 12;
  options.keepTrace = true;  // the finish fight's start is read from the trace
  bot::BotSession session(options);
  if (!session.Boot(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine& engine = session.Engine();
  engine.GetSystem<engine::InputState>().SetScreenSize(kWidth, kHeight);
  frontend::GameView::Attach(engine);
  // Up to the finish fight, drawing every frame as the window would (so the renderer is warm).
  for (int frame = 0; frame < 60 * 240 && !FinishStarted(session); ++frame) {
    session.Frame();
    if (frame % 30 == 0) view.Draw(engine);
  }
  if (!FinishStarted(session)) {
    state.SkipWithError("the bot did not reach level 12's finish fight");
    return;
  }
  std::vector<double> frameMs, drawMs;
  int drawCalls = 0;
  std::uint64_t allocations = 0, frameAllocations = 0;
  int measured = 0;
  for (auto _ : state) {
    // Three seconds of the fight; the first second warms the renderer up to the fight's load.
    for (int frame = 0; frame < 180; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      const std::uint64_t frameBefore = bench::AllocationCount();
      session.Frame();
      const auto drawStart = std::chrono::steady_clock::now();
      const std::uint64_t before = bench::AllocationCount();
      view.Draw(engine);
      const std::uint64_t after = bench::AllocationCount();
      view.Finish();
      const auto end = std::chrono::steady_clock::now();
      if (frame < 60) continue;
      frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      drawMs.push_back(std::chrono::duration<double, std::milli>(end - drawStart).count());
      drawCalls = std::max(drawCalls, view.View().Stats().drawCalls);
      allocations += after - before;
      frameAllocations += after - frameBefore;
      ++measured;
    }
  }
  bench::Figure("render.ms_per_frame_level12_finish", Median(frameMs));
  bench::Figure("render.draw_ms_level12_finish", Median(drawMs));
  bench::Figure("render.draw_calls_level12_finish", drawCalls);
  bench::Figure("render.allocs_per_frame", measured ? static_cast<double>(allocations) / measured : 0.0);
  bench::Figure("render.frame_allocs_level12_finish",
                measured ? static_cast<double>(frameAllocations) / measured : 0.0);
}
BENCHMARK(BM_RenderLevel12Finish)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::Main(argc, argv); }
