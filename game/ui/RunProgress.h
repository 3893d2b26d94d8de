#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}
class LevelController;
namespace Vantle::UI {
class ProgressBar;
}

// Drives a progress bar with how far the hero has run from the level's start to its finish line: the
// way run so far over that plus the straight way still to go, so a straight track reads exactly and a
// turning one still ends at 100 % on the line. The bar never goes back within a level.
class RunProgress : public engine::Component {
 public:
  // Content: the bar, and the tag of the level's finish line.
  engine::Ref<Vantle::UI::ProgressBar> progressBar;
  std::string finishTag = "Finish";

  // The fraction shown now, 0 to 1.
  float Progress() const { return _progress; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "RunProgress"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void OnLevelStart(int levelNumber);
  void Show(float progress);

  engine::Ref<LevelController> _endedLevel;
  engine::Ref<engine::GameObject> _hero;
  engine::Ref<engine::GameObject> _finish;
  engine::Vec3 _last{0.0f};
  float _run = 0.0f;
  float _progress = 0.0f;
  int _shownPercent = -1;
};
