#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Camera;
}

// Turns presses on the full-screen input surface into the game's touch events. It sits on an invisible
// UI element; the UI event system calls its pointer handlers for presses that land there.
//
//   OnTouch       a press began
//   OnRelease     that press ended (raised before OnSwipe)
//   OnSwipe       the press moved mainly along one axis, judged at the release in world units at the
//                 main camera's near plane; an exact diagonal or a tap in place raises nothing
//   OnDragAction  once per frame in which the dragging finger moved: that frame's movement in screen
//                 pixels, passed on unscaled
class InputSystem : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IDragHandler {
 public:
  enum class SwipeDirection : std::int32_t {
    Up = 0,
    Down = 1,
    Right = 2,
    Left = 3,
  };

  // The live instance, or nullptr. The first instance created takes the slot; a destroyed one frees it.
  static InputSystem* Instance() { return _instance.Get(); }

  engine::Event<> OnTouch;
  engine::Event<> OnRelease;
  engine::Event<SwipeDirection> OnSwipe;
  engine::Event<engine::Vec2> OnDragAction;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;

  // Judges the swipe from the last press and release points and raises OnSwipe.
  void Swipe();

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "InputSystem"; }

 private:
  // Fills `point` with the world point under the pointer at the camera's near plane; without a camera
  // the point keeps its value.
  void GetSwipePoints(engine::Vec3& point);

  engine::Ref<engine::Camera> _mainCamera;
  engine::Vec3 _startTouchPosition{0.0f};
  engine::Vec3 _endTouchPosition{0.0f};

  static inline engine::InstanceSlot<InputSystem> _instance;
};
