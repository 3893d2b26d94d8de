// Headless play speed: the bot plays the first five levels of the shipped content as fast as the
// machine allows. Figures: play.game_seconds_per_wall_second, play.peak_rss_mb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "support/BenchSupport.h"

namespace {

// The process's peak resident set, in megabytes (0 where the system does not say).
double PeakRssMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0.0;
      status >> kb;
      return kb / 1024.0;
    }
    std::getline(status, key);
  }
  return 0.0;
}

void BM_PlayFirstFiveLevels(benchmark::State& state) {
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  for (auto _ : state) {
    bot::SessionOptions options;
    options.content = SWINGRUN_CONTENT_DIR;  // the store stays in memory: a fresh profile each time
    options.levelTimeLimit = 240.0f;
    bot::BotSession session(options);
    std::string error;
    if (!session.Boot(&error)) {
      state.SkipWithError(("the shipped content cannot be played: " + error).c_str());
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    const double before = session.Engine().Time().time;
    // Five level ends, or as far as the levels go within their time limit.
    session.PlayLevels(5);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += session.Engine().Time().time - before;
  }
  bench::Figure("play.game_seconds", gameSeconds);
  if (wallSeconds > 0.0) bench::Figure("play.game_seconds_per_wall_second", gameSeconds / wallSeconds);
  bench::Figure("play.peak_rss_mb", PeakRssMb());
}
BENCHMARK(BM_PlayFirstFiveLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::PrintFigures();
  return 0;
}
