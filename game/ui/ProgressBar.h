#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Image;
class Label;
}  // namespace engine

namespace Vantle::UI {

// A fill bar with a caption. The caption is `format` with its placeholders ({0}, {1}) filled in.
class ProgressBar : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::Image> bar;
  engine::Ref<engine::Label> text;
  std::string format = "{0} %";

  // Fills the bar to `progress` (0 to 1); {0} is progress x 100 in its shortest form (0.125 gives 12.5).
  void SetProgress(float progress);
  // Fills the bar to current / count; {0} is `current`, {1} is `count`.
  void SetProgress(int current, int count);
  void Reset();
  void InitInternal();

  // `format` with {n} replaced by args[n] ("{{" and "}}" stand for braces). A placeholder with no
  // argument, or one that is not closed, stays as written.
  static std::string Format(const std::string& format, const std::vector<std::string>& args);
  // The shortest decimal text that reads back as the same 32-bit float ("12.5", "50").
  static std::string ShortestFloat(float value);

  const char* TypeName() const override { return "ProgressBar"; }

  static void RegisterType(engine::ComponentRegistry& registry);
};

}  // namespace Vantle::UI
