#pragma once

#include "engine/core/EngineLocal.h"
#include "engine/core/Ref.h"

namespace engine {

// The one slot behind every `Instance()` of a singleton component. It reads empty while nobody holds
// it and from the moment its holder is destroyed (not only once the destroy has run at the end of the
// frame), and a new candidate may claim it whenever it reads empty: so a level's new controller takes
// over in the same frame that the previous one was destroyed.
//
// Each engine has a slot of its own (see EngineLocal): a candidate claims the slot of the engine it lives
// in, and Get() answers the holder in the current engine, so that two engines in one process never hand
// out each other's singletons.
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
  // The live holder in the current engine, or nullptr.
  T* Get() const {
    const Ref<T>* ref = refs_.Current();
    return ref ? Live(*ref) : nullptr;
  }
  // The live holder in `engine`, or nullptr.
  T* Get(Engine& engine) const { return Live(refs_.In(engine)); }

  // Takes the slot of the candidate's engine if it reads empty; true when `candidate` holds it afterwards.
  bool Claim(T* candidate) {
    if (!candidate || !candidate->gameObject()) return false;
    Ref<T>& ref = refs_.In(candidate->engine());
    if (T* held = Live(ref)) return held == candidate;
    ref.Reset(candidate);
    return true;
  }

  // Empties the current engine's slot if `holder` holds it (a holder that gives up its role before it
  // is destroyed). `holder` is only compared, never read: it may be gone already.
  void Release(const T* holder) {
    Ref<T>* ref = refs_.Current();
    if (ref && holder && ref->Get() == holder) ref->Reset();
  }

  bool Empty() const { return Get() == nullptr; }

 private:
  static T* Live(const Ref<T>& ref) {
    T* held = ref.Get();
    return (held && !held->IsDestroyed()) ? held : nullptr;
  }

  EngineLocal<Ref<T>> refs_;
};

}  // namespace engine
