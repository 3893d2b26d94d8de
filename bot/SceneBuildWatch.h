#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace bot {

// Notices a scene of the engine's scene list that cannot be built, so that a run ends with the reason
// instead of waiting for a level that never comes. Made after the content has set the scene list: it
// wraps each entry's build and keeps the error lines logged while a failing build ran.
class SceneBuildWatch {
 public:
  explicit SceneBuildWatch(engine::Engine& engine);

  bool Failed() const { return !state_->error.empty(); }
  // "scene 'NAME' could not be built" and the errors logged while it was built, one per line.
  const std::string& Error() const { return state_->error; }

 private:
  struct State {
    bool building = false;
    std::string lines;  // errors logged during the current build
    std::string error;  // of the first scene that failed
  };
  std::shared_ptr<State> state_;  // shared with the wrapped builds and the log sink, which outlive no engine
};

}  // namespace bot
