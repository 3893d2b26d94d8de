#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Engine;

enum class RoutineWait : int { None, Frame, Seconds, Routine, Async, Until };

// One running routine. Owned by its scheduler; handles and waiters see it weakly.
struct RoutineState {
  Routine::Handle handle;
  RoutineScheduler* scheduler = nullptr;
  std::shared_ptr<LifeToken> host;  // empty for a routine without a host
  const Component* hostPtr = nullptr;
  std::string tag;
  RoutineWait wait = RoutineWait::None;
  std::uint64_t waitFrame = 0;
  double wakeTime = 0.0;
  std::weak_ptr<RoutineState> other;
  std::shared_ptr<AsyncOperationState> op;
  std::function<bool()> until;
  bool running = false;
  bool done = false;
  bool stopRequested = false;
};

// Runs routines frame by frame. The engine has two: the main one behind Component::StartRoutine, and
// the combat scheduler, whose routines carry tags and can all be stopped at once.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine) : engine_(&engine) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine and runs it up to its first wait. With a host, the routine ends when the host's
  // object is deactivated or destroyed; a host that is inactive or being destroyed refuses the start
  // with a warning and an empty handle.
  RoutineHandle Start(Routine routine, const Component* host = nullptr, std::string tag = {});
  void Stop(RoutineHandle& handle);
  void StopHost(const Component* host);
  void StopTag(std::string_view tag);
  void StopAll();
  int Count() const;
  int CountTag(std::string_view tag) const;

  // One pass: resumes every routine whose wait is over.
  void Tick();

  // The engine whose clock this scheduler's routines wait on.
  Engine& GetEngine() const { return *engine_; }

 private:
  friend struct Routine::ChildAwaiter;

  std::shared_ptr<RoutineState> Adopt(Routine::Handle h, const Component* host, std::string tag);
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  bool Ready(const RoutineState& s) const;
  bool HostGone(const RoutineState& s) const;

  Engine* engine_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  bool dirty_ = false;
  int ticking_ = 0;
};

}  // namespace engine
