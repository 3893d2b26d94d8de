#include "engine/ui/UiEventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputState.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class Handler>
bool HasHandler(const GameObject& go) {
  for (const auto& c : go.Components()) {
    if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

// The nearest object at or above `from` with an enabled handler of this kind.
template <class Handler>
GameObject* NearestHandler(GameObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->Parent()) {
    if (HasHandler<Handler>(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

// Calls every enabled handler of this kind on `target`. Handlers may destroy or deactivate objects,
// so the component list is read by index and each entry is checked again before its call.
template <class Handler, class Call>
void Deliver(const Ref<GameObject>& target, Call call) {
  GameObject* go = target.Get();
  if (!go || !go->ActiveInHierarchy()) return;
  for (size_t i = 0; i < go->Components().size(); ++i) {
    Component* c = go->Components()[i].get();
    if (auto* h = dynamic_cast<Handler*>(c); h && c->IsActiveAndEnabled()) call(*h);
    if (!target.Get()) return;
  }
}

bool Finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Translation, rotation and scale in one matrix, built directly rather than by three products.
Mat4 LocalMatrix(const Transform& t) {
  Mat4 m = glm::mat4_cast(t.LocalRotation());
  const Vec3& s = t.LocalScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t.LocalPosition(), 1.0f);
  return m;
}

// The point of the rectangle's plane that lies under a screen point, in the rectangle's own x and y:
// solves origin + a * xAxis + b * yAxis = screen in the screen plane. False for a rectangle seen
// edge-on (turned a quarter about x or y, or scaled to nothing).
bool LocalPoint(const Mat4& world, const Vec2& screen, Vec2& out) {
  const Vec2 x(world[0]), y(world[1]), o(world[3]);
  const float det = x.x * y.y - y.x * x.y;
  if (std::abs(det) < 1e-12f) return false;
  const Vec2 d = screen - o;
  out = {(d.x * y.y - y.x * d.y) / det, (x.x * d.y - d.x * x.y) / det};
  return true;
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine) : engine_(&engine) { engine.GetSystem<InputState>(); }

void UiEventSystem::PointerDown(const Vec2& screen, int pointerId) { Enqueue(Kind::Down, screen, pointerId); }
void UiEventSystem::PointerMove(const Vec2& screen, int pointerId) { Enqueue(Kind::Move, screen, pointerId); }
void UiEventSystem::PointerUp(const Vec2& screen, int pointerId) { Enqueue(Kind::Up, screen, pointerId); }

void UiEventSystem::Enqueue(Kind kind, const Vec2& screen, int pointerId) {
  if (!Finite(screen)) {
    engine_->GetLogger().Write(LogLevel::Warning, "pointer event dropped: position is not a finite number");
    return;
  }
  queue_.push_back({kind, screen, pointerId});
  if (sourceListener_) sourceListener_(static_cast<int>(kind), screen, pointerId);
}

void UiEventSystem::DragThreshold(float pixels) {
  if (std::isfinite(pixels) && pixels >= 0.0f) dragThreshold_ = pixels;
}

bool UiEventSystem::IsPointerDown(int pointerId) const {
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const Press& p) { return p.pointerId == pointerId && p.down; });
}

void UiEventSystem::Select(InputField* field) {
  InputField* old = selected_.Get();
  selected_ = field;
  if (old && old != field) old->Submit();
}

InputField* UiEventSystem::Focused() const {
  InputField* field = selected_.Get();
  return field && field->IsFocused() && field->IsActiveAndEnabled() ? field : nullptr;
}

void UiEventSystem::Register(Canvas& canvas) {
  for (auto& e : canvases_) {
    if (e.canvas == &canvas) return;
  }
  canvases_.push_back({Ref<Canvas>(canvas), ++canvasOrder_});
}

void UiEventSystem::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return !e.canvas || e.canvas == &canvas; });
}

UiEventSystem::Press& UiEventSystem::PressFor(int pointerId) {
  for (auto& p : presses_) {
    if (p.pointerId == pointerId) return p;
  }
  Press& p = presses_.emplace_back();
  p.pointerId = pointerId;
  return p;
}

void UiEventSystem::Input() {
  // Handlers may queue new events; those wait for the next frame.
  delivering_.swap(queue_);
  queue_.clear();
  InputState& input = engine_->GetSystem<InputState>();
  for (const Queued& q : delivering_) {
    input.PointerPosition(q.position);
    Press& p = PressFor(q.pointerId);
    switch (q.kind) {
      case Kind::Down:
        if (p.down) Up(p, p.position, false);  // a lost release: end the old press without a click
        Down(p, q.position);
        break;
      case Kind::Move:
        Move(p, q.position);
        break;
      case Kind::Up:
        if (p.down) {
          Move(p, q.position);
          FlushDrag(p);
          Up(p, q.position, true);
        }
        break;
    }
  }
  delivering_.clear();
  for (Press& p : presses_) {
    if (p.down) FlushDrag(p);
  }
  std::erase_if(presses_, [](const Press& p) { return !p.down; });
}

void UiEventSystem::Down(Press& p, const Vec2& screen) {
  GameObject* hit = Raycast(screen);
  p.down = true;
  p.dragging = false;
  p.pressPosition = p.position = p.framePosition = screen;
  p.pressed = hit;
  p.upTarget = NearestHandler<IPointerUpHandler>(hit);
  p.dragTarget = NearestHandler<IDragHandler>(hit);
  p.clickTarget = NearestHandler<IPointerClickHandler>(hit);
  Ref<GameObject> downTarget = NearestHandler<IPointerDownHandler>(hit);

  if (InputField* field = selected_.Get(); field && (!hit || !hit->transform().IsChildOf(field->transform()))) {
    selected_.Reset();
    field->Submit();
  }
  const PointerEventData data = MakeData(p, hit);
  Deliver<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiEventSystem::Move(Press& p, const Vec2& screen) {
  if (!p.down) return;
  p.position = screen;
  if (!p.dragging && glm::length(screen - p.pressPosition) > dragThreshold_) p.dragging = true;
}

void UiEventSystem::FlushDrag(Press& p) {
  if (p.dragging && p.position != p.framePosition) {
    const PointerEventData data = MakeData(p, nullptr);
    p.framePosition = p.position;
    Deliver<IDragHandler>(p.dragTarget, [&](IDragHandler& h) { h.OnDrag(data); });
  }
  p.framePosition = p.position;
}

void UiEventSystem::Up(Press& p, const Vec2& screen, bool click) {
  p.position = screen;
  GameObject* hit = click ? Raycast(screen) : nullptr;
  const PointerEventData data = MakeData(p, hit);
  // The press is over before any handler runs, so a handler that presses again starts afresh.
  p.down = false;
  const Ref<GameObject> upTarget = p.upTarget;
  const Ref<GameObject> clickTarget = p.clickTarget;
  Deliver<IPointerUpHandler>(upTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (click && clickTarget && NearestHandler<IPointerClickHandler>(hit) == clickTarget.Get())
    Deliver<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

PointerEventData UiEventSystem::MakeData(const Press& p, const GameObject* hit) const {
  PointerEventData d;
  d.pointerId = p.pointerId;
  d.position = p.position;
  d.pressPosition = p.pressPosition;
  d.delta = p.position - p.framePosition;
  d.dragging = p.dragging;
  d.hit = const_cast<GameObject*>(hit);
  d.pressed = p.pressed;
  return d;
}

GameObject* UiEventSystem::Raycast(const Vec2& screen) const {
  std::erase_if(canvases_, [](const CanvasEntry& e) { return !e.canvas; });
  // Highest sort order first; among equals the later registered draws on top.
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    const int sa = a.canvas->SortOrder(), sb = b.canvas->SortOrder();
    return sa != sb ? sa > sb : a.order > b.order;
  });
  for (const CanvasEntry& e : canvases_) {
    const Canvas& canvas = *e.canvas;
    if (!canvas.IsActiveAndEnabled() || !canvas.IsRootCanvas()) continue;
    canvas.Sync();
    const Transform& t = canvas.transform();
    // The canvas's own frame is the screen: its parent frame is one that lays it over the screen.
    Frame screenFrame;
    screenFrame.world = t.Parent() ? t.Parent()->LocalToWorld() : Mat4(1.0f);
    if (GameObject* hit = HitUnder(t, screen, screenFrame)) return hit;
  }
  return nullptr;
}

// Reverse draw order: later children (drawn on top) first, each child's subtree before its parent.
// The walk carries each parent's world matrix and rectangle down, so every node costs the same
// however deep it sits.
GameObject* UiEventSystem::HitUnder(const Transform& node, const Vec2& screen, const Frame& parent) const {
  GameObject& go = node.gameObject();
  if (!go.ActiveInHierarchy()) return nullptr;
  const Graphic* graphic = nullptr;
  const RectTransform* rect = nullptr;
  for (const auto& c : go.Components()) {
    Component* comp = c.get();
    if (auto* g = dynamic_cast<const Graphic*>(comp)) {
      if (!graphic && g->RaycastTarget() && g->IsActiveAndEnabled()) graphic = g;
    } else if (auto* r = dynamic_cast<const RectTransform*>(comp)) {
      if (!rect) rect = r;
    } else if (auto* group = dynamic_cast<const FadeGroup*>(comp)) {
      if (group->Enabled() && !group->BlocksPointer()) return nullptr;
    }
  }

  Frame own;
  const Canvas* canvas = parent.isRect ? nullptr : go.GetComponent<Canvas>();
  if (canvas && canvas->IsRootCanvas()) {
    own.size = canvas->Size();
    own.isRect = true;
  } else if (rect) {
    if (parent.isRect) {
      rect->RelayoutWithin(parent.size, parent.pivot);
      own.size = rect->SizeWithin(parent.size);
    } else {
      own.size = rect->SizeDelta();
    }
    own.pivot = rect->Pivot();
    own.isRect = true;
  }
  own.world = parent.world * LocalMatrix(node);

  const auto& children = node.Children();
  for (size_t i = children.size(); i-- > 0;) {
    if (GameObject* hit = HitUnder(*children[i], screen, own)) return hit;
  }
  if (!graphic || !rect) return nullptr;
  const Vec2 min = -own.pivot * own.size;
  const Vec2 max = min + own.size;
  Vec2 local;
  return LocalPoint(own.world, screen, local) && local.x >= min.x && local.x <= max.x && local.y >= min.y &&
                 local.y <= max.y
             ? &go
             : nullptr;
}

}  // namespace engine
