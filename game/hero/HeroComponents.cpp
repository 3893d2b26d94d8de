/*
 * Binds the hero, camera and level controller components to the names that content uses for them.
 * Each entry pairs a type name with its content fields, and each field name with a pointer to the
 * member it fills. Enum fields take a table of names and values as well, two of which are built by
 * the helpers at the top. State that is set only at run time is left out.
 */
#include "game/hero/HeroComponents.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentType.h"
#include "engine/physics/HingeJoint.h"
#include "engine/render/LineRenderer.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/FinishSpawner.h"
#include "game/combat/SliceSword.h"
#include "game/flow/LevelController.h"
#include "game/hero/BallDrag.h"
#include "game/hero/CameraConstantWidth.h"
#include "game/hero/CameraParallax.h"
#include "game/hero/Footfalls.h"
#include "game/hero/ForceLineController.h"
#include "game/hero/ForceParticles.h"
#include "game/hero/ForceParticlesController.h"
#include "game/hero/IKController.h"
#include "game/hero/InputSystem.h"
#include "game/hero/ObjectRotateControl.h"
#include "game/hero/PlayerConfiguration.h"
#include "game/hero/PlayerMove.h"
#include "game/hero/PulsePosition.h"
#include "game/hero/RotatePlace.h"
#include "game/hero/StartPlayJostick.h"
#include "game/hero/StepsController.h"
#include "game/hero/StickBox.h"
#include "game/hero/StickConfiguration.h"
#include "game/hero/StickRotating.h"

namespace {

// The names a level's content can give for its weapon kind. A kind added to Weapons cannot be
// chosen by name until it has an entry here.
std::vector<std::pair<std::string, Weapons>> WeaponNames() {
  return {{"SimpleStick", Weapons::SimpleStick},
          {"Thor_Hammer", Weapons::Thor_Hammer},
          {"Sword", Weapons::Sword},
          {"Dildo", Weapons::Dildo},
          {"Sword_Simple", Weapons::Sword_Simple}};
}

// Builds the table from the engine's own names, so it needs no upkeep here. The loop relies on the
// ease values running from 0 to kEaseCount - 1 without gaps.
std::vector<std::pair<std::string, engine::Ease>> EaseNames() {
  std::vector<std::pair<std::string, engine::Ease>> names;
  for (int i = 0; i < engine::kEaseCount; ++i) {
    const auto ease = static_cast<engine::Ease>(i);
    names.emplace_back(engine::ToString(ease), ease);
  }
  return names;
}

}  // namespace

// The strings are separate from the C++ names: renaming a member leaves its content name as it
// was, while changing a string breaks content that uses the old one. The member pointers are
// formed outside the classes, so a content field has to be accessible from here.
void RegisterHeroComponents(engine::ComponentRegistry& registry) {
  using engine::ComponentType;
  using engine::FieldRange;

  // A component without content fields is still registered, so that content can name its type.
  registry.Add(ComponentType<InputSystem>("InputSystem"));
  // Footfalls lists its own fields. The lower bound of its interval, 0.05, stays above zero, the
  // value at which its Update stops stepping.
  Footfalls::RegisterType(registry);
  registry.Add(ComponentType<StartPlayJostick>("StartPlayJostick"));

  registry.Add(ComponentType<PlayerMove>("PlayerMove")
                   .Field("_speed", &PlayerMove::_speed)
                   .Field("_animator", &PlayerMove::_animator));
  registry.Add(ComponentType<RotatePlace>("RotatePlace")
                   .Enum("_rotateSide", &RotatePlace::_rotateSide, {{"Right", Side::Right}, {"Left", Side::Left}}));

  // The speed multiplies the drag: at 50, a drag of (2, 0) pushes with (100, 0, 0) in the weapon's
  // axes, before the finish boost.
  registry.Add(ComponentType<BallDrag>("BallDrag")
                   .Field("dragSpeedInput", &BallDrag::dragSpeedInput, FieldRange{50, 500})
                   .Field("_distanceToFloor", &BallDrag::_distanceToFloor, FieldRange{0, 3}));
  registry.Add(
      ComponentType<StickConfiguration>("StickConfiguration")
          .Field("_simpleStick", &StickConfiguration::_simpleStick)
          .Field("_dildo", &StickConfiguration::_dildo)
          .Field("_thorHammer", &StickConfiguration::_thorHammer)
          .Field("_sword", &StickConfiguration::_sword)
          .Field("_swordSimple", &StickConfiguration::_swordSimple)
          .Field("_joint", &StickConfiguration::_joint)
          // The swords' slicing, switched on by the loadout.
          .Property<engine::Ref<SliceSword>>(
              "_sliceSwordComponent",
              [](const StickConfiguration& c) {
                // The member is held under a more general type than SliceSword, so a plain field
                // would not give content the exact type. Reading casts down and yields an empty
                // reference if the member is empty or holds something else; writing stores the
                // pointer, null included.
                return engine::Ref<SliceSword>(dynamic_cast<SliceSword*>(c._sliceSwordComponent.Get()));
              },
              [](StickConfiguration& c, const engine::Ref<SliceSword>& s) { c._sliceSwordComponent = s.Get(); }));
  registry.Add(ComponentType<PlayerConfiguration>("PlayerConfiguration")
                   .Field("_stickman", &PlayerConfiguration::_stickman)
                   .Field("_girl", &PlayerConfiguration::_girl)
                   .Field("_thor", &PlayerConfiguration::_thor)
                   .Field("_vader", &PlayerConfiguration::_vader)
                   .Field("_jedi", &PlayerConfiguration::_jedi));
  registry.Add(ComponentType<IKController>("IKController").Field("_objectTarget", &IKController::_objectTarget));
  registry.Add(ComponentType<StickBox>("StickBox"));
  registry.Add(ComponentType<StickRotating>("StickRotating")
                   .Field("_rotatingSpeed", &StickRotating::_rotatingSpeed)
                   .Field("_parent", &StickRotating::_parent));

  // Only the hand comes from content. The target is the weapon, which does not exist until the
  // level controller has spawned it, so it arrives through SetTarget.
  registry.Add(
      ComponentType<ForceParticles>("ForceParticles").Field("_handTransform", &ForceParticles::_handTransform));
  // The order of this list is the order in which ActivateParticles hands out the target.
  registry.Add(ComponentType<ForceParticlesController>("ForceParticlesController")
                   .Field("_forceParticles", &ForceParticlesController::_forceParticles));
  // The field here is spelled _handTransfrom, while ForceParticles and PulsePosition use
  // _handTransform; content has to follow the spelling of each component.
  registry.Add(ComponentType<ForceLineController>("ForceLineController")
                   .Field("_lineRenderer", &ForceLineController::_lineRenderer)
                   .Field("_handTransfrom", &ForceLineController::_handTransfrom));
  registry.Add(ComponentType<PulsePosition>("PulsePosition")
                   .Field("_particlesTransform", &PulsePosition::_particlesTransform)
                   .Field("_handTransform", &PulsePosition::_handTransform));
  registry.Add(ComponentType<StepsController>("StepsController")
                   .Field("_stepParticles", &StepsController::_stepParticles)
                   .Field("_leftLeg", &StepsController::_leftLeg)
                   .Field("_rightLeg", &StepsController::_rightLeg));
  // Each limit pair holds the lower bound first and the upper bound second, in degrees: (-3, 3)
  // allows three degrees either way.
  registry.Add(ComponentType<CameraParallax>("CameraParallax")
                   .Field("m_CameraParent", &CameraParallax::m_CameraParent)
                   .Field("smoothSpeed", &CameraParallax::smoothSpeed)
                   .Field("m_XAngleMinMax", &CameraParallax::m_XAngleMinMax)
                   .Field("m_YAngleMinMax", &CameraParallax::m_YAngleMinMax));
  // The range matches a blend weight: 0 keeps the horizontal view, 1 the vertical one, and 0.5
  // lies between them.
  registry.Add(ComponentType<CameraConstantWidth>("CameraConstantWidth")
                   .Field("m_DefaultResolution", &CameraConstantWidth::m_DefaultResolution)
                   .Field("m_WidthOrHeight", &CameraConstantWidth::m_WidthOrHeight, FieldRange{0, 1}));
  registry.Add(ComponentType<ObjectRotateControl>("ObjectRotateControl")
                   .Field("_isLoop", &ObjectRotateControl::_isLoop)
                   .Enum("_rotateEaseType", &ObjectRotateControl::_rotateEaseType, EaseNames())
                   .Field("_rotateValue", &ObjectRotateControl::_rotateValue)
                   .Field("_rotateSpeed", &ObjectRotateControl::_rotateSpeed));

  // IsGameGoes is public but is play state, so it is not registered. Both lists may hold
  // references to objects that are gone: Start skips such enemies, and StartFinish neither asks
  // such spawners nor counts deaths for them. The weapon kind set here dresses both the hero and
  // the weapon in Start.
  registry.Add(ComponentType<LevelController>("LevelController")
                   .Field("_enemies", &LevelController::_enemies)
                   .Field("_camera", &LevelController::_camera)
                   .Field("_highCamera", &LevelController::_highCamera)
                   .Field("_noiseAplitude", &LevelController::_noiseAplitude)
                   .Field("_spawners", &LevelController::_spawners)
                   .Enum("_weapon", &LevelController::_weapon, WeaponNames()));
}
