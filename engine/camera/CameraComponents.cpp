/*
 * Binds four camera component types to named content fields, each field a getter and setter pair
 * of small lambdas. A value written through a field goes to the component's own setter, so the
 * limits kept there hold for content as they do for code. State that changes while running, such
 * as a blend's progress or the noise phase, gets no field. The field names are the keys content
 * refers to, so renaming one breaks content that uses it.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentType.h"

namespace engine {

void RegisterCameraComponents(ComponentRegistry& registry) {
  // The aspect override has no field, so a camera set up through these fields alone takes the
  // screen's aspect. Field of view is in degrees; orthographicSize is half the view's height, so 5
  // shows 10 world units from bottom to top.
  registry.Add(ComponentType<Camera>("Camera")
                   .Property<bool>(
                       "orthographic", [](const Camera& c) { return c.Orthographic(); },
                       [](Camera& c, const bool& on) { c.Orthographic(on); })
                   .Property<float>(
                       "fieldOfView", [](const Camera& c) { return c.FieldOfView(); },
                       [](Camera& c, const float& v) { c.FieldOfView(v); })
                   .Property<float>(
                       "orthographicSize", [](const Camera& c) { return c.OrthographicSize(); },
                       [](Camera& c, const float& v) { c.OrthographicSize(v); })
                   .Property<float>(
                       "nearClipPlane", [](const Camera& c) { return c.NearClipPlane(); },
                       [](Camera& c, const float& v) { c.NearClipPlane(v); })
                   .Property<float>(
                       "farClipPlane", [](const Camera& c) { return c.FarClipPlane(); },
                       [](Camera& c, const float& v) { c.FarClipPlane(v); }));

  // follow and lookAt travel as Ref<GameObject>, while the component's setters take what Get()
  // returns, so the getter wraps and the setter unwraps.
  registry.Add(ComponentType<VirtualCamera>("VirtualCamera")
                   .Property<Ref<GameObject>>(
                       "follow", [](const VirtualCamera& v) { return Ref<GameObject>(v.Follow()); },
                       [](VirtualCamera& v, const Ref<GameObject>& t) { v.Follow(t.Get()); })
                   .Property<Ref<GameObject>>(
                       "lookAt", [](const VirtualCamera& v) { return Ref<GameObject>(v.LookAt()); },
                       [](VirtualCamera& v, const Ref<GameObject>& t) { v.LookAt(t.Get()); })
                   .Property<Vec3>(
                       "offset", [](const VirtualCamera& v) { return v.Offset(); },
                       [](VirtualCamera& v, const Vec3& o) { v.Offset(o); })
                   .Property<int>(
                       "offsetSpace", [](const VirtualCamera& v) { return static_cast<int>(v.OffsetSpace()); },
                       [](VirtualCamera& v, const int& s) {
                         // Only 1 selects Target; 0, 2 or -1 all give World, so an out-of-range
                         // number never becomes an invalid enum value.
                         v.OffsetSpace(s == 1 ? VirtualCamera::FollowSpace::Target : VirtualCamera::FollowSpace::World);
                       })
                   .Property<int>(
                       "priority", [](const VirtualCamera& v) { return v.Priority(); },
                       [](VirtualCamera& v, const int& p) { v.Priority(p); })
                   .Property<float>(
                       "damping", [](const VirtualCamera& v) { return v.Damping(); },
                       [](VirtualCamera& v, const float& s) { v.Damping(s); }));

  // The seed has no field: cameras set up only through these fields keep the default seed 1 and so
  // share the same wave phases.
  registry.Add(ComponentType<CameraNoise>("CameraNoise")
                   .Property<float>(
                       "amplitudeGain", [](const CameraNoise& n) { return n.AmplitudeGain(); },
                       [](CameraNoise& n, const float& g) { n.AmplitudeGain(g); })
                   .Property<float>(
                       "frequencyGain", [](const CameraNoise& n) { return n.FrequencyGain(); },
                       [](CameraNoise& n, const float& g) { n.FrequencyGain(g); })
                   .Property<Vec3>(
                       "positionAmplitude", [](const CameraNoise& n) { return n.PositionAmplitude(); },
                       [](CameraNoise& n, const Vec3& a) { n.PositionAmplitude(a); })
                   .Property<Vec3>(
                       "rotationAmplitude", [](const CameraNoise& n) { return n.RotationAmplitude(); },
                       [](CameraNoise& n, const Vec3& a) { n.RotationAmplitude(a); })
                   .Property<float>(
                       "frequency", [](const CameraNoise& n) { return n.Frequency(); },
                       [](CameraNoise& n, const float& f) { n.Frequency(f); }));

  // In seconds; 0 makes a change of live camera cut, and -1 is stored as 0 by the setter.
  registry.Add(ComponentType<CameraBrain>("CameraBrain")
                   .Property<float>(
                       "defaultBlend", [](const CameraBrain& b) { return b.DefaultBlend(); },
                       [](CameraBrain& b, const float& s) { b.DefaultBlend(s); }));
}

}  // namespace engine
