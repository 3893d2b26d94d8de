#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "support/TempFolder.h"

// Components that exist only to exercise the content loader: one field of every kind, a base and a
// derived type for component references, and one that records what it saw when it woke.
namespace content_test {

enum class Mode : std::int32_t { Walk = 0, Run = 2, Fly = 5 };

class Marker : public engine::Component {
 public:
  const char* TypeName() const override { return "Marker"; }
};

class Tuning : public engine::Component {
 public:
  const char* TypeName() const override { return "Tuning"; }
  bool Flag = false;
  int Count = 3;
  float Speed = 1.5f;
  std::string Label = "none";
  Mode Mode_ = Mode::Run;
  engine::Vec2 Size{1.0f, 2.0f};
  engine::Vec3 Offset{0.0f};
  engine::Vec4 Weights{0.0f};
  engine::Color Tint = engine::Color::White();
  std::string Icon;
  std::uint32_t _triggerMask = 0;
  engine::Ref<engine::GameObject> Target;
  engine::Ref<Marker> MarkerRef;
  engine::TemplatePtr Spawn;
  std::vector<float> Steps;
  std::vector<engine::Ref<engine::GameObject>> Points;
  std::vector<engine::TemplatePtr> Waves;

  // Private fields register from inside the class.
  static void Register(engine::ComponentRegistry& registry);
  bool PrivateSwitch() const { return _private; }

  // What the fields held when Awake ran.
  float speedAtAwake = -1.0f;
  bool targetSetAtAwake = false;
  void Awake() override {
    speedAtAwake = Speed;
    targetSetAtAwake = static_cast<bool>(Target);
  }

 private:
  bool _private = false;
};

class Special : public Marker {
 public:
  const char* TypeName() const override { return "Special"; }
  int Level = 0;
};

void RegisterTestComponents(engine::ComponentRegistry& registry);

// A content folder written by the test into a fresh temporary folder.
class ContentFolder {
 public:
  ContentFolder();
  ~ContentFolder();
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  const std::filesystem::path& Root() const { return folder_.Path(); }
  void Write(const std::string& relative, const std::string& text) const;
  // A layer table with Default(0), Player(8), Enemy(9) and the tags Untagged, Finish, Unhookable.
  void WriteLayers() const;

 private:
  testing_support::TempFolder folder_;
};

}  // namespace content_test
