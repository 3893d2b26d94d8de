#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

// The feedback an enemy gives when it dies: a heavy haptic tap and a short punch of the scale of
// `_target` (its own object when not set). An enemy whose limbs hang below its object punches a part
// of its look instead: scaling the limbs' parent would throw the falling ragdoll about.
class FeedbackPlayer : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::GameObject> _target;
  engine::Vec3 _punchScale{0.3f, 0.3f, 0.3f};
  float _duration = 0.3f;
  bool _haptic = true;

  static void RegisterType(engine::ComponentRegistry& registry);

  void PlayFeedbacks();
  // Whether the feedback has been played since the object was made.
  bool WasPlayed() const { return _played; }

  const char* TypeName() const override { return "FeedbackPlayer"; }

 private:
  bool _played = false;
};
