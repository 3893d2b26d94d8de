#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Engine;

namespace engine_local_detail {
// A number of its own for every EngineLocal made, handed out as the program starts.
std::size_t NextIndex();
// The value an engine keeps at `index`, or null while it has none.
void* Find(Engine& engine, std::size_t index);
// Hands `value` to the engine to keep at `index` until it is destroyed; answers the value kept.
void* Keep(Engine& engine, std::size_t index, void* value, void (*destroy)(void*));
// Engine::Current(), without the engine's header.
Engine* Current();
}  // namespace engine_local_detail

// What a class keeps "static" (a singleton slot, a cache, a switch) lives in the engine that runs it: a
// static EngineLocal<T> is only a key, and each engine holds a T of its own for it, made from the
// initial value when it is first used and destroyed with the engine (after its objects). Two engines in
// one process (a report's workers, a replay beside a game, tests) never see each other's values, and a
// new engine never sees what an earlier one left.
//
// Reading or writing through the key alone goes to Engine::Current(): the engine that is running the
// code that asks (its frame, or a hook it calls), else the newest engine alive. With no engine alive a
// read gives the initial value and a write goes nowhere.
//
//   class Taptic : public engine::Component {
//     static inline engine::EngineLocal<bool> tapticOn{true};
//   };
//   Taptic::tapticOn = false;        // the running engine's switch
//   if (Taptic::tapticOn) ...
template <class T>
class EngineLocal {
 public:
  EngineLocal() = default;
  explicit EngineLocal(T initial) : initial_(std::move(initial)) {}
  EngineLocal(const EngineLocal&) = delete;
  EngineLocal& operator=(const EngineLocal&) = delete;

  // `engine`'s value.
  T& In(Engine& engine) const {
    if (void* found = engine_local_detail::Find(engine, index_)) return *static_cast<T*>(found);
    T* made;
    if constexpr (std::is_copy_constructible_v<T>) {
      made = new T(initial_);
    } else {
      made = new T();  // a value that cannot be copied (an owner) starts empty
    }
    return *static_cast<T*>(
        engine_local_detail::Keep(engine, index_, made, [](void* value) { delete static_cast<T*>(value); }));
  }
  // The current engine's value, or null with no engine alive.
  T* Current() const {
    Engine* e = engine_local_detail::Current();
    return e ? &In(*e) : nullptr;
  }

  // The current engine's value (the initial value with no engine alive).
  T Get() const {
    const T* value = Current();
    return value ? *value : initial_;
  }
  operator T() const { return Get(); }
  EngineLocal& operator=(T value) {
    if (T* mine = Current()) *mine = std::move(value);
    return *this;
  }

 private:
  std::size_t index_ = engine_local_detail::NextIndex();
  T initial_{};
};

}  // namespace engine
