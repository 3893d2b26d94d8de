#pragma once

#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/util/TypeDisplayName.h"

// Base of a component class that registers its first live instance: `class AdController : public
// MonoSingletons<AdController>`. A destroyed instance leaves the slot empty for the next one; later
// instances leave the slot alone. The slot is taken before the class's own Awake runs, whether or not
// it overrides Awake.
template <class T>
class MonoSingletons : public engine::Component {
 public:
  // The registered instance, or nullptr (with an information line in the log) while there is none.
  static T* Instance() {
    T* live = _instance.Get();
    if (!live) {
      engine::Log::Info(TypeDisplayName(typeid(T)) + " MonoSingletons is null");
      return nullptr;
    }
    return live;
  }

 protected:
  MonoSingletons() = default;
  void BeforeAwake() final { _instance.Claim(static_cast<T*>(this)); }

 private:
  static inline engine::InstanceSlot<T> _instance;
};
