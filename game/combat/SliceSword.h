#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
struct Collision;
struct SliceResult;
}  // namespace engine

// On the two sword weapons: a contact cuts what the blade meets with a plane made from the sword's
// latest movement and the blade's direction, and the pieces become debris that lives for a few
// seconds. Only a sword marked `isPlayerSword` cuts; all contacts of the sword share one cooldown.
class SliceSword : public engine::Component {
 public:
  // Seconds a cut piece lives.
  static constexpr float kPieceLifetime = 5.0f;
  // Positions closer than 0.00001 count as the same position.
  static constexpr float kSamePositionSqr = 1e-10f;
  // Slice ids are drawn from [0, kSliceIdLimit).
  static constexpr int kSliceIdLimit = 2147483647;

  // Content.
  bool isPlayerSword = false;
  // Its forward direction is the blade's direction.
  engine::Ref<engine::GameObject> swordDirectionT;
  engine::Ref<engine::Collider> collider;
  float cooldown = 0.0f;

  // The unit vector from the previous tracked position to the latest; zero before the sword has moved.
  engine::Vec3 MoveDirection() const;
  // True when the game time minus the time of the last cut is strictly greater than `cooldown`.
  bool IsReady() const;

  // Cuts what `other` belongs to, at the world point `point`.
  void DoEffect(engine::Collider& other, const engine::Vec3& point);
  // The completion of every cut the sword asks for: a light tap, and both pieces become debris.
  void OnSlice(const engine::SliceResult& result);

  // Switch `collider` on or off (called by content).
  void Activate();
  void Deactivate();

  double LastTime() const { return lastTime; }
  const engine::Vec3& LastPos() const { return lastPos; }
  const engine::Vec3& NewPos() const { return newPos; }

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  const char* TypeName() const override { return "SliceSword"; }

 private:
  // What OnSlice does, kept free of the sword so that a cut finishing after the sword is gone still
  // taps and turns its pieces into debris.
  static void Completed(const engine::SliceResult& result);
  static void MakeDebris(const engine::SliceResult& result);
  static void MakeDebris(engine::GameObject& piece);
  int NextSliceId() const;

  // Game time, like the clock it is compared with, so the cooldown's edge is exact.
  double lastTime = 0.0;
  engine::Vec3 lastPos{0.0f};
  engine::Vec3 newPos{0.0f};
};
