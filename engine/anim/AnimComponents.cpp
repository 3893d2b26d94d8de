#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ArmRig.h"
#include "engine/anim/ClipPlayer.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
  Animator::RegisterType(registry);
  ClipPlayer::RegisterType(registry);
  ArmRig::RegisterType(registry);
}

}  // namespace engine
