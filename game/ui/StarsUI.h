#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Image;
}  // namespace engine

namespace Vantle::UI {

// A row of star slots showing a count: the first `count` slots show an earned star, the rest an empty
// slot.
class StarsUI : public engine::Component {
 public:
  // Content.
  std::vector<engine::Ref<engine::Image>> stars;
  std::string starIcon;
  std::string starBackgroundIcon;

  void SetCount(int count);

  const char* TypeName() const override { return "StarsUI"; }

  static void RegisterType(engine::ComponentRegistry& registry);
};

}  // namespace Vantle::UI
