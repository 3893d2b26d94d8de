#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Engine;
class InputField;
class Transform;

// Delivers pointer presses to the UI. A source (window, bot, test script) reports presses, moves and
// releases; they are queued and delivered in order at the next input phase of the frame.
//
// A press goes to the topmost target under the pointer: canvases by sort order, then within a canvas
// the later of two siblings and a child over its parent. Targets are enabled graphics marked as
// raycast targets on active objects; everything under a fading group that does not block is skipped.
// Each handler kind (down, up, drag, click) goes to the nearest object at or above the hit that has
// an enabled handler of that kind, chosen once at the press: the release and the drags of a press
// reach the objects it was pressed on, wherever the pointer goes. Drags start once the pointer is
// more than DragThreshold pixels from the press point and come once per frame in which it moved,
// carrying that frame's movement. A click is a release over the same click handler as the press.
class UiEventSystem : public System {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;

  explicit UiEventSystem(Engine& engine);

  // The source's side. Positions are screen pixels, origin bottom-left; non-finite ones are dropped.
  void PointerDown(const Vec2& screen, int pointerId = 0);
  void PointerMove(const Vec2& screen, int pointerId = 0);
  void PointerUp(const Vec2& screen, int pointerId = 0);

  // Told of every press, move and release a source reports, as it is queued (a play record listens
  // here); one listener, which an empty function removes. Kinds: 0 down, 1 move, 2 up.
  using SourceListener = std::function<void(int kind, const Vec2& screen, int pointerId)>;
  void ListenToSources(SourceListener listener) { sourceListener_ = std::move(listener); }

  float DragThreshold() const { return dragThreshold_; }
  void DragThreshold(float pixels);  // negative or non-finite values are ignored

  // The topmost target under a screen point, or nullptr.
  GameObject* Raycast(const Vec2& screen) const;
  bool IsPointerDown(int pointerId = 0) const;

  // The focused text field: a press anywhere else ends its edit.
  void Select(InputField* field);
  // The text field that takes typing now, or nullptr.
  InputField* Focused() const;

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  void Input() override;

 private:
  enum class Kind : std::uint8_t { Down, Move, Up };
  struct Queued {
    Kind kind;
    Vec2 position;
    int pointerId;
  };
  struct Press {
    int pointerId = 0;
    bool down = false;
    bool dragging = false;
    Vec2 pressPosition{0.0f};
    Vec2 position{0.0f};
    Vec2 framePosition{0.0f};  // where it was when the last frame's delivery ended
    Ref<GameObject> pressed;
    Ref<GameObject> upTarget;
    Ref<GameObject> dragTarget;
    Ref<GameObject> clickTarget;
  };
  struct CanvasEntry {
    Ref<Canvas> canvas;
    std::uint64_t order;
  };

  void Enqueue(Kind kind, const Vec2& screen, int pointerId);
  Press& PressFor(int pointerId);
  void Down(Press& p, const Vec2& screen);
  void Move(Press& p, const Vec2& screen);
  void Up(Press& p, const Vec2& screen, bool click);
  void FlushDrag(Press& p);
  PointerEventData MakeData(const Press& p, const GameObject* hit) const;
  // The parent's rectangle as the walk down the canvas found it.
  struct Frame {
    Mat4 world{1.0f};
    Vec2 size{0.0f};
    Vec2 pivot{0.5f};
    bool isRect = false;
  };
  GameObject* HitUnder(const Transform& node, const Vec2& screen, const Frame& parent) const;

  Engine* engine_;
  float dragThreshold_ = kDefaultDragThreshold;
  std::vector<Queued> queue_;
  std::vector<Queued> delivering_;
  std::vector<Press> presses_;
  mutable std::vector<CanvasEntry> canvases_;
  std::uint64_t canvasOrder_ = 0;
  Ref<InputField> selected_;
  SourceListener sourceListener_;
};

}  // namespace engine
