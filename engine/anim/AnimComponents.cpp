/*
 * Passes one registry to each component's own RegisterType, which describes that type's content
 * fields; content can name these types once this has run.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ArmRig.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/Limb.h"
#include "engine/anim/Skeleton.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
  Animator::RegisterType(registry);
  ClipPlayer::RegisterType(registry);
  ArmRig::RegisterType(registry);
  Limb::RegisterType(registry);
  Skeleton::RegisterType(registry);
}

}  // namespace engine
