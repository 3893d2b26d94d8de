// UI event system: hit testing among 500 pointer targets, per delivered pointer event.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kTargets = 500;
constexpr int kColumns = 20;
// 500 / 20 = 25 rows. The division is exact; a column count that does not divide the targets would
// build fewer buttons than kTargets says.
constexpr int kRows = kTargets / kColumns;

using Clock = std::chrono::steady_clock;

// A 720 x 1280 screen tiled with 500 buttons in panels of 20, each with an image, as a busy menu.
struct Screen {
  engine::Engine e;
  engine::UiEventSystem* events = nullptr;

  Screen() {
    e.GetLogger().SetConsole(false);
    e.GetSystem<engine::InputState>().SetScreenSize(720, 1280);
    auto& canvasGo = e.CreateObject("Canvas");
    canvasGo.AddComponent<engine::RectTransform>();
    canvasGo.AddComponent<engine::Canvas>();
    // Each cell is 36 by 51.2 pixels. The buttons are made 2 pixels smaller both ways, 34 by 49.2,
    // so a few press points fall in the gaps between them.
    const float w = 720.0f / kColumns, h = 1280.0f / kRows;
    for (int row = 0; row < kRows; ++row) {
      auto& panel = e.CreateObject("row", &canvasGo.transform());
      auto& panelRect = panel.AddComponent<engine::RectTransform>();
      panelRect.AnchorMin({0, 0});
      panelRect.AnchorMax({1, 0});
      panelRect.Pivot({0, 0});
      panelRect.SizeDelta({0, h});
      panelRect.AnchoredPosition({0, h * static_cast<float>(row)});
      for (int col = 0; col < kColumns; ++col) {
        auto& go = e.CreateObject("button", &panel.transform());
        auto& rect = go.AddComponent<engine::RectTransform>();
        rect.AnchorMin({0, 0});
        rect.AnchorMax({0, 0});
        rect.Pivot({0, 0});
        rect.SizeDelta({w - 2.0f, h - 2.0f});
        rect.AnchoredPosition({w * static_cast<float>(col), 0});
        go.AddComponent<engine::Image>();
        go.AddComponent<engine::Button>();
      }
    }
    events = &e.GetSystem<engine::UiEventSystem>();
  }
};

// Press points spread over the whole screen, so hits land early and late in the search.
engine::Vec2 PointFor(std::uint64_t i) {
  // 131 and 557 share no factor with 720 and 1280, so each coordinate runs through its whole range
  // before it repeats: i = 1 gives (131, 557), i = 10 gives (590, 450).
  return {static_cast<float>((i * 131) % 720), static_cast<float>((i * 557) % 1280)};
}

// The screen is built before the loop and stays out of the timing. The event count also picks the
// point, so this benchmark uses the even indices only.
void BM_PointerEvents(benchmark::State& state) {
  Screen s;
  std::uint64_t events = 0;
  double ns = 0;
  for (auto _ : state) {
    const engine::Vec2 p = PointFor(events);
    const auto t0 = Clock::now();
    s.events->PointerDown(p);
    s.events->PointerUp(p);
    // Input is timed along with the press and the release, so its cost is shared between the two
    // events in the figure.
    s.events->Input();
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    events += 2;
  }
  bench::Figure("ui.hit_test_ns_per_event", ns / static_cast<double>(events));
  state.SetItemsProcessed(static_cast<int64_t>(events));
}
BENCHMARK(BM_PointerEvents);

void BM_Raycast(benchmark::State& state) {
  Screen s;
  std::uint64_t i = 0;
  // DoNotOptimize keeps the compiler from dropping a search whose result nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(s.events->Raycast(PointFor(i++)));
  state.SetItemsProcessed(static_cast<int64_t>(i));
}
BENCHMARK(BM_Raycast);

}  // namespace

int main(int argc, char** argv) { return bench::Main(argc, argv); }
