#pragma once

#include <cstdint>

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class CameraNoise;

// One way of looking at the scene. The camera brain shows the enabled virtual camera of highest
// Priority (the most recently enabled one wins a tie) and blends between them when that changes.
//
// With a follow target the camera stands at the target plus Offset (in world axes, or turned with
// the target when FollowSpace is Target); without one it stays where its object is. With a look-at
// target it aims at it; without one it keeps its object's rotation. While shown, its object is moved
// to that pose every frame. A CameraNoise on the same object shakes it.
//
// In Target space the offset's turn follows the target's rotation with a lag of Damping seconds (the
// time in which it closes about two thirds of the gap; 0 turns with it at once), so that a camera
// behind a runner swings round behind him through a turn without jerking. The turn starts from the
// target's own rotation when the camera is first shown, when its target changes and when it comes
// back after a frame or more of not being shown.
class VirtualCamera : public Component {
 public:
  enum class FollowSpace : std::int32_t { World = 0, Target = 1 };

  GameObject* Follow() const { return follow_.Get(); }
  void Follow(GameObject* target) { follow_ = target; }
  GameObject* LookAt() const { return lookAt_.Get(); }
  void LookAt(GameObject* target) { lookAt_ = target; }
  const Vec3& Offset() const { return offset_; }
  void Offset(const Vec3& offset) { offset_ = offset; }
  FollowSpace OffsetSpace() const { return offsetSpace_; }
  void OffsetSpace(FollowSpace space) { offsetSpace_ = space; }
  int Priority() const { return priority_; }
  void Priority(int priority) { priority_ = priority; }
  float Damping() const { return damping_; }
  void Damping(float seconds);  // negative or non-finite counts as 0

  CameraNoise* Noise() const;

  // The pose it wants now, without shake.
  CameraPose DesiredPose() const;
  // Lets the offset's turn catch up with the target for this frame (once a frame, however often it is
  // called), moves its object to the desired pose and returns it.
  CameraPose UpdatePose();

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "VirtualCamera"; }

 private:
  Ref<GameObject> follow_;
  Ref<GameObject> lookAt_;
  Vec3 offset_{0.0f};
  FollowSpace offsetSpace_ = FollowSpace::World;
  int priority_ = 10;
  float damping_ = 0.0f;
  // The offset's turn in Target space, as it has caught up with the target so far.
  Quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
  Ref<GameObject> turnOf_;
  std::uint64_t turnFrame_ = 0;
  bool hasTurn_ = false;

  void CatchUp();
  Quat OffsetTurn(const Transform& target) const;
};

}  // namespace engine
