#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace frontend {

// Where each moving body stood after the last two physics steps, so that a frame drawn between steps
// shows bodies part of the way from one to the other instead of jumping a whole step now and then.
// A system of the engine (engine.GetSystem<BodyPoseHistory>()), recorded after every step; it only
// reads. A body that something other than the step moved since (a teleport, a placement by the game)
// is drawn where it is.
class BodyPoseHistory final : public engine::System {
 public:
  explicit BodyPoseHistory(engine::Engine& engine);

  // How far the frame is between the last step and the next one, from 0 to 1.
  float Alpha() const;
  // The matrix that takes the body object's current world placement to its drawn one; identity when
  // it is not interpolated.
  engine::Mat4 Correction(const engine::GameObject& body, float alpha) const;

  void AfterFixedStep() override;

  // Wall-clock seconds the fixed steps of the frames since the last call took (their hooks, the solver,
  // the contacts), counted from `frameStart`, the moment the engine's frame began.
  void BeginFrame();
  double StepSeconds() const { return stepSeconds_; }

 private:
  struct Pose {
    int id = 0;
    engine::Vec3 previous{0.0f};
    engine::Quat previousRotation{1, 0, 0, 0};
    engine::Vec3 current{0.0f};
    engine::Quat currentRotation{1, 0, 0, 0};
    bool hasPrevious = false;
  };
  const Pose* Find(int id) const;
  void Record(engine::GameObject& go);

  engine::Engine* engine_;
  std::vector<Pose> poses_;  // by object id, ascending
  std::vector<Pose> next_;
  double frameStart_ = 0.0;
  double stepSeconds_ = 0.0;
  size_t walkCursor_ = 0;
  bool walkSorted_ = true;
};

}  // namespace frontend
