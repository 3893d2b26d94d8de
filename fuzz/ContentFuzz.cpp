// Feeds arbitrary bytes to every content reader (template, scene, layer table, scene list) and
// instantiates whatever is accepted. Templates named by the input resolve against the shipped content.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"

namespace {

// The values leave a gap, so an entry's position in the list cannot stand in for its value: the
// second name must give 3, not 1.
enum class Kind : std::int32_t { A = 0, B = 3 };

// A component with plain values, vectors, references, templates and lists of them, so input text
// can reach the reader of each field type registered in Setup. It has no behaviour of its own.
class Probe : public engine::Component {
 public:
  const char* TypeName() const override { return "Probe"; }
  bool Flag = false;
  int Count = 0;
  float Speed = 0.0f;
  std::string Label;
  Kind Mode = Kind::A;
  engine::Vec2 V2{0.0f};
  engine::Vec3 V3{0.0f};
  engine::Vec4 V4{0.0f};
  engine::Color Tint;
  std::string Icon;
  std::uint32_t Mask = 0;
  engine::Ref<engine::GameObject> Target;
  engine::Ref<Probe> Other;
  engine::TemplatePtr Spawn;
  std::vector<int> Counts;
  std::vector<engine::Ref<engine::GameObject>> Points;
  std::vector<engine::Ref<Probe>> Others;
  std::vector<engine::TemplatePtr> Waves;
};

// The engine and content library shared by all inputs. `engine` is declared first because the
// library is built from its registry and layers, and members are destroyed in reverse order, so
// the library member goes first.
struct Setup {
  engine::Engine engine;
  std::shared_ptr<engine::ContentLibrary> library;

  Setup() {
    engine.GetLogger().SetConsole(false);
    auto& registry = engine.GetSystem<engine::ComponentRegistry>();
    // Ties each name that content may use to a member. Count carries a range of -5 to 5, and Mode
    // maps "A" to 0 and "B" to 3.
    registry.Add(engine::ComponentType<Probe>("Probe")
                     .Field("Flag", &Probe::Flag)
                     .Field("Count", &Probe::Count, engine::FieldRange{-5, 5})
                     .Field("Speed", &Probe::Speed)
                     .Field("Label", &Probe::Label)
                     .Enum("Mode", &Probe::Mode, {{"A", Kind::A}, {"B", Kind::B}})
                     .Field("V2", &Probe::V2)
                     .Field("V3", &Probe::V3)
                     .Field("V4", &Probe::V4)
                     .Field("Tint", &Probe::Tint)
                     .Sprite("Icon", &Probe::Icon)
                     .LayerMask("Mask", &Probe::Mask)
                     .Field("Target", &Probe::Target)
                     .Field("Other", &Probe::Other)
                     .Field("Spawn", &Probe::Spawn)
                     .Field("Counts", &Probe::Counts)
                     .Field("Points", &Probe::Points)
                     .Field("Others", &Probe::Others)
                     .Field("Waves", &Probe::Waves));
    library = std::make_shared<engine::ContentLibrary>(SWINGRUN_CONTENT_DIR, registry, engine.Layers());
    library->LoadLayerTable(engine.Layers());
  }

  // Destroys the objects that have no parent, then runs one frame of 1/60 s, so that an input's
  // objects have been through an engine step before the next input starts.
  void Clear() {
    engine.ForEachObject([&](engine::GameObject& go) {
      if (!go.transform().Parent()) engine.Destroy(go);
    });
    engine.Tick(1.0f / 60.0f);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first call and kept, so whatever an input leaves behind has to be cleared before
  // returning.
  static Setup setup;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ContentLibrary& lib = *setup.library;

  // The same bytes go to all four readers, since the input does not say which kind of content it
  // is.
  if (engine::TemplatePtr t = lib.ParseTemplate("fuzz.json", text)) {
    setup.engine.Instantiate(*t);
    // A second copy from the same template would show whether making the first one had disturbed
    // it.
    setup.engine.Instantiate(*t);
  }
  if (engine::TemplatePtr s = lib.ParseScene("fuzz.json", text)) {
    engine::ContentLibrary::InstantiateScene(setup.engine, *s);
  }
  // A local table takes the parsed layers, so the engine's own table, loaded in Setup, stays as it
  // was for later inputs.
  engine::LayerTable table;
  lib.ParseLayerTable("layers.json", text, table);
  lib.ParseSceneList("scenes.json", text);

  std::size_t length = 0;
  // Formatting every problem runs the message code on the input too. The list is then emptied, or
  // it would grow from one input to the next.
  for (const auto& p : lib.Problems()) length += p.ToString().size();
  lib.ClearProblems();
  setup.Clear();
  // No real total reaches the largest size_t, so this returns 0, the result libFuzzer expects.
  return length == static_cast<std::size_t>(-1);  // keeps the problem text from being optimised away
}
