#pragma once

namespace engine {

class Engine;

// An engine-wide service that takes part in the frame (physics world, tween runner, UI event system,
// camera rig, ...). Made on first use by Engine::GetSystem<T>(), which passes the engine to the
// constructor. Within one phase, systems run in the order they were made.
class System {
 public:
  virtual ~System() = default;
  virtual void FixedStep(float /*dt*/) {}  // frame step 3: the physics step
  virtual void AfterFixedStep() {}         // frame step 3: contacts of that step
  virtual void Input() {}                  // frame step 4
  virtual void Tweens(float /*dt*/) {}     // frame step 7
  virtual void AfterFrame() {}             // frame step 8, after LateUpdate hooks
  virtual void EndOfFrame() {}             // frame step 10, after pending destroys
  virtual void Shutdown() {}               // when the engine shuts down, before objects go
};

}  // namespace engine
