// Slicer: the cost of one plane cut of a 64-face convex mesh, and what asking for a background cut
// adds to the frame that asks, against the same frame without the request.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicer/ConvexSplit.h"
#include "engine/slicer/SliceableObject.h"
#include "engine/slicer/Slicer.h"
#include "support/BenchSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLoadComponents = 2000;  // about what a level's enemies, props and effects run per frame
constexpr int kLoadBodies = 40;

// Planes through the middle of the prism at changing angles, so no cut is a lucky special case.
engine::Plane PlaneFor(std::uint64_t i) {
  const float a = static_cast<float>(i % 97) * 0.37f;
  return engine::Plane({std::cos(a), 0.8f, std::sin(a * 1.3f)}, 0.05f);
}

void BM_CutConvexMesh64Faces(benchmark::State& state) {
  const engine::ConvexMesh prism = engine::ConvexMesh::Prism(62, 1.0f, 1.0f);  // 62 sides + 2 caps
  std::uint64_t i = 0;
  double ns = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine::ConvexSplit split = engine::ConvexSplit::Split(prism, PlaneFor(i++));
    ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(split);
  }
  bench::Figure("slice.us_per_cut_64faces", ns / static_cast<double>(i) / 1000.0);
  state.SetItemsProcessed(static_cast<int64_t>(i));
}
BENCHMARK(BM_CutConvexMesh64Faces)->Unit(benchmark::kMicrosecond);

struct Load : engine::Component {
  engine::Vec3 v{0.0f};
  void Update() override { v = glm::normalize(v + engine::Vec3{0.1f, 0.2f, 0.3f}) * 2.0f; }
};

// Asks for the cut from inside the frame, as a sword contact does.
struct Requester : engine::Component {
  engine::SliceableObject* target = nullptr;
  engine::Plane plane;
  int id = 0;
  void Update() override {
    if (!target) return;
    target->Slice(plane, id, {});
    target = nullptr;
  }
};

double g_frameRatio = 0;

// Each iteration times two frames of the same level: one that asks for a background cut of a fresh
// 64-face object and one that does not. Interleaving them lets both see the same machine noise. The
// cut is taken up and everything cleaned away outside the timing.
void BM_FrameRequestingBackgroundCut(benchmark::State& state) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  auto& slicer = e.GetSystem<engine::Slicer>();
  slicer.Background(true);
  for (int i = 0; i < kLoadComponents; ++i) e.CreateObject().AddComponent<Load>();
  // A level's physics: a floor and some bodies resting on it.
  auto& floor = e.CreateObject("Floor");
  floor.AddComponent<engine::BoxCollider>().Size({100.0f, 1.0f, 100.0f});
  floor.transform().Position({0.0f, -0.5f, 0.0f});
  for (int i = 0; i < kLoadBodies; ++i) {
    auto& crate = e.CreateObject("Crate");
    crate.transform().Position({static_cast<float>(i % 8) * 2.0f, 0.5f, static_cast<float>(i / 8) * 2.0f});
    crate.AddComponent<engine::BoxCollider>();
    crate.AddComponent<engine::Rigidbody>();
  }
  auto& requester = e.CreateObject("Requester").AddComponent<Requester>();
  e.RunFrames(3, kFrame);

  double nsWith = 0;
  double nsWithout = 0;
  std::uint64_t n = 0;
  auto frame = [&](bool cut) {
    auto& target = e.CreateObject("Target").AddComponent<engine::SliceableObject>();
    target.transform().Position({-5.0f, 3.0f, -5.0f});
    target.Mesh(engine::ConvexMesh::Prism(62, 0.5f, 0.5f));
    e.Tick(kFrame);  // its first frame
    if (cut) {
      requester.target = &target;
      requester.plane = PlaneFor(n);
      requester.id = static_cast<int>(n) + 1;
    }
    const auto t0 = Clock::now();
    e.Tick(kFrame);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    slicer.WaitIdle();
    e.Tick(kFrame);  // takes the cut up
    for (auto* s : e.FindObjectsOfType<engine::SliceableObject>()) e.Destroy(*s->gameObject());
    e.RunFrames(3, kFrame);  // the physics world lets the pieces go; six frames in all keep the step phase
    return ns;
  };
  for (auto _ : state) {
    nsWithout += frame(false);
    nsWith += frame(true);
    ++n;
  }
  state.counters["frame_us"] = nsWithout / static_cast<double>(n) / 1000.0;
  state.counters["frame_with_request_us"] = nsWith / static_cast<double>(n) / 1000.0;
  g_frameRatio = nsWith / nsWithout;
}
BENCHMARK(BM_FrameRequestingBackgroundCut)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::Main(argc, argv, [] {
    if (g_frameRatio > 0) bench::Figure("slice.background_frame_ratio", g_frameRatio);
  });
}
