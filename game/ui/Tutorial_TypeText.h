#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/ui/TutorialItem.h"

namespace engine {
class ComponentRegistry;
class Label;
}  // namespace engine

namespace Vantle::UI {

// A caption typed out character by character: Play takes the label's text, clears the label and adds
// one character every d seconds, the first after d. d is `time` itself, or `time` shared out over the
// characters so that the last lands after exactly `time`.
class Tutorial_TypeText : public TutorialItem {
 public:
  enum class TimeType : std::int32_t {
    TimeForEachChar = 0,  // `time` is the delay per character
    FullTime = 1,         // `time` is the duration of the whole text
  };

  // Content.
  engine::Ref<engine::Label> text;
  float time = 0.05f;
  TimeType timeType = TimeType::TimeForEachChar;

  void Play() override;

  const char* TypeName() const override { return "Tutorial_TypeText"; }

  static void RegisterType(engine::ComponentRegistry& registry);
};

}  // namespace Vantle::UI
