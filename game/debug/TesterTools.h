#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

// Keeps the testers' tools out of a player's way: the objects of `_tools` (the cheat menu's opener,
// the QA console's button) are active only in tester mode, which the application turns on
// (`--tester`, `&tester=1` in the page) or a test build's content does (`_testBuild`). A tool that is
// not there takes no press either: what lies under it gets the finger.
class TesterTools : public engine::Component {
 public:
  // Content.
  std::vector<engine::Ref<engine::GameObject>> _tools;
  bool _testBuild = false;  // a build for testers: tester mode whatever the application says

  // Whether the tools are shown.
  bool IsOn() const { return _on; }

  void Awake() override;
  const char* TypeName() const override { return "TesterTools"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  bool _on = false;
};
