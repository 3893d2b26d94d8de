#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

struct RoutineState;
class RoutineScheduler;
class Engine;

// A frame-stepped routine: a C++20 coroutine that returns Routine. It does not run until a scheduler
// starts it on a host (Component::StartRoutine); it then runs at once, up to its first wait.
//
//   engine::Routine Blink(Material& m) {
//     for (int i = 0; i < 3; ++i) {
//       m.Color(red);
//       co_await engine::WaitSeconds{0.1f};
//       m.Color(white);
//       co_await engine::NextFrame{};
//     }
//   }
//
// Waits: NextFrame, WaitSeconds (game time), WaitUntil (a predicate checked each frame), another
// routine (`co_await OtherRoutine()` starts it on the same host and waits for its end, `co_await handle`
// waits for a running one), and an AsyncOperation. Every wait counts frames and time on the clock of the
// engine whose scheduler runs the routine, whichever engine was made last; a routine reaches that engine
// (its clock, random source, logger and systems) with `co_await engine::ThisEngine{}`, which does not wait.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a routine inside a routine starts it as a child on the same host and waits for its end.
  struct ChildAwaiter {
    Handle child;
    std::weak_ptr<RoutineState> started;
    bool await_ready();
    void await_suspend(Handle parent);
    void await_resume() {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release(), {}}; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// A weak handle to a running routine. Empty when the start was refused; stale once the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}

  // No routine runs behind it: the start was refused, or the routine ended or was stopped.
  bool Empty() const { return !IsRunning(); }
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  void Stop();
  const std::weak_ptr<RoutineState>& State() const { return state_; }

  struct Awaiter {
    std::weak_ptr<RoutineState> target;
    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() {}
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::weak_ptr<RoutineState> state_;
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() {}
};

struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() {}
};

// The engine whose scheduler runs the awaiting routine; resumes at once.
//   engine::Engine& e = co_await engine::ThisEngine{};
struct ThisEngine {
  Engine* engine = nullptr;
  bool await_ready() const { return false; }
  bool await_suspend(Routine::Handle h);
  Engine& await_resume() const { return *engine; }
};

struct AsyncAwaiter {
  AsyncOperation op;
  bool await_ready() const { return op.IsDone(); }
  void await_suspend(Routine::Handle h);
  void await_resume() {}
};
inline AsyncAwaiter operator co_await(AsyncOperation op) { return AsyncAwaiter{std::move(op)}; }

}  // namespace engine
