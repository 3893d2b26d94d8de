/*
 * A log sink and the wrapped scene builds share one state object: a build opens the collecting
 * window, the sink appends errors to it, and a failure turns them into the kept message.
 */
#include "bot/SceneBuildWatch.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace bot {

SceneBuildWatch::SceneBuildWatch(engine::Engine& engine) : state_(std::make_shared<State>()) {
  // The lambdas hold the shared state rather than `this`, so they stay valid after the watch is
  // gone.
  engine.GetLogger().AddSink([state = state_](const engine::LogLine& line) {
    if (state->building && line.level >= engine::LogLevel::Error) state->lines += "\n  " + line.text;
  });
  std::vector<engine::SceneEntry> list = engine.Scenes().SceneList();
  for (engine::SceneEntry& entry : list) {
    entry.build = [state = state_, name = entry.name, build = std::move(entry.build)](engine::Engine& e) {
      state->building = true;
      state->lines.clear();
      const bool ok = build ? build(e) : true;
      state->building = false;
      // Only the first failure is kept.
      if (!ok && state->error.empty()) state->error = "scene '" + name + "' could not be built" + state->lines;
      return ok;
    };
  }
  engine.Scenes().SetSceneList(std::move(list));
}

}  // namespace bot
