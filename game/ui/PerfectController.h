#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class ComponentRegistry;
class Label;
}  // namespace engine

// The praise popup: a word drawn at random from `_phrezes` that swells in, holds for a second and
// shrinks away. Every Show starts its own popup routine; an earlier routine still shrinks the popup at
// its own time.
class PerfectController : public engine::Component {
 public:
  // The first live popup, or nullptr.
  static PerfectController* Instance() { return _instance.Get(); }

  std::vector<std::string> _phrezes{"Good",    "Cool",  "Perfect", "Wonderful", "Awesome", "excellent",
                                    "amazing", "great", "insane",  "fantastic", "crazy",   "rage"};

  // Shows one praise word and starts the popup routine.
  void Show();
  // The popup routine (not started): swell to 1 in 0.8 s, wait 1 s, shrink to 0 in 1 s.
  engine::Routine Showing();

  // The label found on the popup's own object (null before the first frame).
  engine::Label* Text() const { return _text.Get(); }

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "PerfectController"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::Label> _text;

  static inline engine::InstanceSlot<PerfectController> _instance;
};
