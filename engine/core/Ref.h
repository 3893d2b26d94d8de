#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

// A weak reference to a scene object or component. It reads empty once its target is destroyed and
// never dangles. Copying is cheap; it never keeps the target alive.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? static_cast<const Object*>(target)->Life() : nullptr;
    ENGINE_ASSERT(!life_ || life_->target == static_cast<const Object*>(target),
                  "a Ref made to an object whose life token names another");
  }

  T* Get() const { return (life_ && life_->target) ? ptr_ : nullptr; }
  // Whether it was given a target, whether or not that target is still there.
  bool WasSet() const { return life_ != nullptr; }
  T* operator->() const {
    ENGINE_ASSERT(Get() != nullptr, "-> through an empty Ref (its target is gone or was never set)");
    return Get();
  }
  T& operator*() const {
    ENGINE_ASSERT(Get() != nullptr, "* of an empty Ref (its target is gone or was never set)");
    return *Get();
  }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::shared_ptr<LifeToken> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
