/*
 * Describes the test components to a component registry and writes the files that content tests
 * load. The strings given at registration are the names that JSON must use, and the member
 * pointers beside them say where each value goes, so a renamed string breaks the JSON in the
 * tests.
 */
#include "TestComponents.h"

#include <fstream>

#include "engine/content/ComponentType.h"

namespace content_test {

// Speed is the one field with a range, so a value such as 101 is refused. Members that Awake fills
// in, such as speedAtAwake, are not registered and can't be set from content.
void Tuning::Register(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<Tuning>("Tuning")
                   .Field("Flag", &Tuning::Flag)
                   .Field("Count", &Tuning::Count)
                   .Field("Speed", &Tuning::Speed, engine::FieldRange{0.0, 100.0})
                   .Field("Label", &Tuning::Label)
                   .Enum("Mode", &Tuning::Mode_, {{"Walk", Mode::Walk}, {"Run", Mode::Run}, {"Fly", Mode::Fly}})
                   .Field("Size", &Tuning::Size)
                   .Field("Offset", &Tuning::Offset)
                   .Field("Weights", &Tuning::Weights)
                   .Field("Tint", &Tuning::Tint)
                   .Sprite("Icon", &Tuning::Icon)
                   .LayerMask("_triggerMask", &Tuning::_triggerMask)
                   .Field("Target", &Tuning::Target)
                   .Field("MarkerRef", &Tuning::MarkerRef)
                   .Field("Spawn", &Tuning::Spawn)
                   .Field("Steps", &Tuning::Steps)
                   .Field("Points", &Tuning::Points)
                   .Field("Waves", &Tuning::Waves)
                   .Field("_private", &Tuning::_private));
}

void RegisterTestComponents(engine::ComponentRegistry& registry) {
  Tuning::Register(registry);
  registry.Add(engine::ComponentType<Marker>("Marker"));
  registry.Add(engine::ComponentType<Special>("Special").Field("Level", &Special::Level));
}

ContentFolder::ContentFolder() = default;
ContentFolder::~ContentFolder() = default;

// Parent folders are created first, so "templates/A.json" works in an empty folder. Binary mode
// keeps line endings as given, and the temporary stream closes at the end of its statement, so the
// text can be read once this returns.
void ContentFolder::Write(const std::string& relative, const std::string& text) const {
  const auto path = Root() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void ContentFolder::WriteLayers() const {
  Write("layers.json", R"({
    "layers": [{"number": 0, "name": "Default"}, {"number": 8, "name": "Player"}, {"number": 9, "name": "Enemy"}],
    "ignoreCollisions": [["Player", "Enemy"]],
    "tags": ["Untagged", "Finish", "Unhookable"]
  })");
}

}  // namespace content_test
