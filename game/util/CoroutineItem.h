#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// A routine bound to its host component. The routine is kept as a factory that makes a fresh step
// sequence each time the item starts, so a copy of an item can run the same steps again.
class CoroutineItem {
 public:
  using Routine = std::function<engine::Routine()>;

  CoroutineItem(engine::Component& host, Routine routine, bool start);
  // Copies the host and the routine, not the running handle.
  CoroutineItem(const CoroutineItem& other);
  CoroutineItem& operator=(const CoroutineItem&) = delete;
  virtual ~CoroutineItem() = default;

  // Starts the routine on the host and keeps its handle.
  virtual void Start();
  // Stops the running routine, if any.
  void Stop();
  // The running handle; empty until started (and once the routine ended).
  const engine::RoutineHandle& Coroutine() const { return coroutine_; }

 protected:
  engine::Ref<engine::Component> host_;
  engine::RoutineHandle coroutine_;
  Routine routine_;
};
