#pragma once

#include "engine/core/Ref.h"

namespace engine {

// The one slot behind every `Instance()` of a singleton component. It reads empty while nobody holds
// it and from the moment its holder is destroyed (not only once the destroy has run at the end of the
// frame), and a new candidate may claim it whenever it reads empty: so a level's new controller takes
// over in the same frame that the previous one was destroyed.
//
//   class Shop : public engine::Component {
//    public:
//     static Shop* Instance() { return _instance.Get(); }
//     void Awake() override { _instance.Claim(this); }
//    private:
//     static inline engine::InstanceSlot<Shop> _instance;
//   };
template <class T>
class InstanceSlot {
 public:
  // The live holder, or nullptr.
  T* Get() const {
    T* held = ref_.Get();
    return (held && !held->IsDestroyed()) ? held : nullptr;
  }

  // Takes the slot for `candidate` if it reads empty; true when `candidate` holds it afterwards.
  bool Claim(T* candidate) {
    if (T* held = Get()) return held == candidate;
    ref_.Reset(candidate);
    return candidate != nullptr;
  }

  // Empties the slot if `holder` holds it (a holder that gives up its role before it is destroyed).
  void Release(const T* holder) {
    if (ref_.Get() == holder) ref_.Reset();
  }

  bool Empty() const { return Get() == nullptr; }

 private:
  Ref<T> ref_;
};

}  // namespace engine
