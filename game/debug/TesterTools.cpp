#include "game/debug/TesterTools.h"

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

void TesterTools::Awake() {
  engine::Platform& platform = engine().GetSystem<engine::Platform>();
  // A test build says so to everything that asks the platform, not only to these tools.
  if (_testBuild) platform.IsTester(true);
  _on = platform.IsTester();
  for (const engine::Ref<engine::GameObject>& tool : _tools) {
    if (engine::GameObject* go = tool.Get()) go->SetActive(_on);
  }
}

void TesterTools::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<TesterTools>("TesterTools")
                   .Field("_tools", &TesterTools::_tools)
                   .Field("_testBuild", &TesterTools::_testBuild));
}
