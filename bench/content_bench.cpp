// Content: instantiating a 20-object template against building the same objects in code, and loading
// a 500-object scene file from disk into the engine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "support/BenchSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
// Instances built per side in each benchmark iteration; with 20 objects each, 20,000 objects are
// alive before each clean-up.
constexpr int kInstances = 1000;
constexpr int kObjects = 20;

// A typical small gameplay component: a few tuning values and a reference to a sibling.
class Mover : public engine::Component {
 public:
  const char* TypeName() const override { return "Mover"; }
  float Speed = 1.0f;
  int Lane = 0;
  bool Looping = false;
  engine::Vec3 Offset{0.0f};
  engine::Ref<engine::GameObject> Target;
};

// Ties the field names used in the JSON below to the members of Mover. A field renamed here must
// be renamed in both JSON texts too.
void Register(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<Mover>("Mover")
                   .Field("Speed", &Mover::Speed)
                   .Field("Lane", &Mover::Lane)
                   .Field("Looping", &Mover::Looping)
                   .Field("Offset", &Mover::Offset)
                   .Field("Target", &Mover::Target));
}

// A root with 19 children, each with a Mover pointing at the root's first child.
std::string TwentyObjectTemplate() {
  // The root's Target names Part0, which comes only later in the text, so the template also
  // exercises a reference that points forward.
  std::string s = R"({"name": "Root", "components": [{"type": "Mover", "Speed": 2, "Target": "Root/Part0"}],
                      "children": [)";
  // The root is one of the 20 objects, so the loop writes 19 parts, Part0 to Part18. The comma
  // goes before each part except the first, which keeps the list valid JSON.
  for (int i = 0; i < kObjects - 1; ++i) {
    s += (i ? "," : "");
    s += R"({"name": "Part)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(i) +
         R"(, 0, 1]}, "components": [{"type": "Mover", "Speed": 3, "Lane": 1, "Looping": true,
             "Offset": [1, 2, 3], "Target": "Root/Part0"}]})";
  }
  return s + "]}";
}

// The hand-written twin of TwentyObjectTemplate: same names, parents, positions and field values,
// for example Part5 at (5, 0, 1). Change both together, or the ratio compares unequal work.
engine::GameObject& BuildInCode(engine::Engine& e) {
  // Lives until the function returns, so the batch spans the creation of all 20 objects.
  engine::Engine::AwakeBatch batch(e);
  engine::GameObject& root = e.CreateObject("Root");
  auto& rootMover = root.AddComponent<Mover>();
  rootMover.Speed = 2;
  engine::GameObject* first = nullptr;
  for (int i = 0; i < kObjects - 1; ++i) {
    engine::GameObject& part = e.CreateObject("Part" + std::to_string(i), &root.transform());
    part.transform().LocalPosition({static_cast<float>(i), 0, 1});
    // Set before the part's own Mover is filled in, so Part0 targets itself, as "Root/Part0" makes
    // it do in the template.
    if (!first) first = &part;
    auto& m = part.AddComponent<Mover>();
    m.Speed = 3;
    m.Lane = 1;
    m.Looping = true;
    m.Offset = {1, 2, 3};
    m.Target = first;
  }
  // The root's reference has to wait until the loop has created Part0.
  rootMover.Target = first;
  return root;
}

// Destroys only objects without a parent and relies on their children going with them. The tick
// that follows gives the engine a frame to finish before the next timed stretch starts.
void ClearAll(engine::Engine& e) {
  e.ForEachObject([&](engine::GameObject& go) {
    if (!go.transform().Parent()) e.Destroy(go);
  });
  e.Tick(1.0f / 60.0f);
}

void BM_InstantiateTemplate(benchmark::State& state) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  auto& registry = e.GetSystem<engine::ComponentRegistry>();
  Register(registry);
  engine::ContentLibrary library(std::filesystem::temp_directory_path(), registry, e.Layers());
  // Parsed once from memory, ahead of the loop, so the figures cover instantiation alone and no
  // reading or parsing.
  engine::TemplatePtr tmpl = library.ParseTemplate("Twenty.json", TwentyObjectTemplate());
  if (!tmpl) {
    state.SkipWithError("template refused");
    return;
  }
  double templateSeconds = 0.0;
  double codeSeconds = 0.0;
  long instances = 0;
  for (auto _ : state) {
    // Both ways build into an engine in the same state, alternating so that neither is favoured.
    auto t0 = Clock::now();
    // DoNotOptimize keeps the compiler from dropping work whose result nobody uses.
    for (int i = 0; i < kInstances; ++i) benchmark::DoNotOptimize(&e.Instantiate(*tmpl));
    auto t1 = Clock::now();
    // Pausing keeps the clean-up out of the library's own time. That time still covers both sides
    // together, which is why each side is also measured with its own pair of clock readings.
    state.PauseTiming();
    ClearAll(e);
    state.ResumeTiming();
    auto t2 = Clock::now();
    for (int i = 0; i < kInstances; ++i) benchmark::DoNotOptimize(&BuildInCode(e));
    auto t3 = Clock::now();
    state.PauseTiming();
    ClearAll(e);
    state.ResumeTiming();
    templateSeconds += std::chrono::duration<double>(t1 - t0).count();
    codeSeconds += std::chrono::duration<double>(t3 - t2).count();
    instances += kInstances;
  }
  // Seconds to microseconds per instance: 0.05 s for 1000 instances gives 50. One count serves
  // both sides, since each builds kInstances per iteration.
  const double usPerInstance = templateSeconds * 1e6 / static_cast<double>(instances);
  const double usPerCode = codeSeconds * 1e6 / static_cast<double>(instances);
  state.counters["template_us"] = usPerInstance;
  state.counters["code_us"] = usPerCode;
  bench::Figure("content.instantiate_us_per_instance", usPerInstance);
  // Above 1 the template is slower than code, below 1 faster.
  bench::Figure("content.instantiate_vs_code_ratio", usPerInstance / usPerCode);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

void BM_LoadScene500(benchmark::State& state) {
  // The process id in the name keeps benchmark processes running at the same time out of each
  // other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("swingrun_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < 500; ++i) {
      s += (i ? "," : "");
      s += R"({"name": "Object)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(i) +
           R"(, 0, 0], "rotation": [0, 90, 0]}, "components": [{"type": "Mover", "Speed": 4, "Lane": 2,
               "Offset": [0, 1, 0], "Target": "Object0"}]})";
    }
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before LoadScene opens it.
    std::ofstream(root / "scenes/Big.json") << s << "]}";
  }
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  auto& registry = e.GetSystem<engine::ComponentRegistry>();
  Register(registry);
  double seconds = 0.0;
  long loads = 0;
  for (auto _ : state) {
    // A fresh library each time, so the file is read and parsed again.
    auto t0 = Clock::now();
    engine::ContentLibrary library(root, registry, e.Layers());
    engine::TemplatePtr scene = library.LoadScene("Big");
    if (!scene) {
      state.SkipWithError("scene refused");
      // Leaves the loop instead of the function, so the temporary folder is still removed below;
      // loads may then be 0, hence the check before the division.
      break;
    }
    engine::ContentLibrary::InstantiateScene(e, *scene);
    // The measured stretch covers creating the library, reading, parsing and instantiating.
    // ClearAll falls outside it.
    auto t1 = Clock::now();
    seconds += std::chrono::duration<double>(t1 - t0).count();
    ++loads;
    state.PauseTiming();
    ClearAll(e);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(root);
  if (loads > 0) bench::Figure("content.load_500_ms", seconds * 1e3 / static_cast<double>(loads));
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::Main(argc, argv); }
