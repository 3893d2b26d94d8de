/*
 * Converts between a rectangle's anchored position and its Transform's local position. Only the
 * local position is stored; the anchored one is derived by subtracting a reference point that
 * depends on the parent's rectangle. Relayout therefore compares that rectangle with the one
 * cached at the last layout and shifts the local position when it differs. Position reads and hit
 * tests call it first, while Size and LocalRect compute from current values and move nothing.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

bool Finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

const Canvas* RootCanvasOn(const GameObject& go) {
  const Canvas* c = go.GetComponent<Canvas>();
  return (c && c->IsRootCanvas()) ? c : nullptr;
}

}  // namespace

void RectTransform::AnchorMin(const Vec2& v) {
  if (!Finite(v)) return;
  // Read under the old anchors and written back under the new ones; read after the assignment, it
  // would be measured from the new reference and the rectangle would not move.
  const Vec2 anchored = AnchoredPosition();
  anchorMin_ = v;
  AnchoredPosition(anchored);
}

void RectTransform::AnchorMax(const Vec2& v) {
  if (!Finite(v)) return;
  const Vec2 anchored = AnchoredPosition();
  anchorMax_ = v;
  AnchoredPosition(anchored);
}

void RectTransform::Pivot(const Vec2& v) {
  if (!Finite(v)) return;
  const Vec2 anchored = AnchoredPosition();
  pivot_ = v;
  AnchoredPosition(anchored);
}

void RectTransform::SizeDelta(const Vec2& v) {
  if (Finite(v)) sizeDelta_ = v;
}

// Looks only at the immediate parent, so a plain Transform in between ends the chain. A root
// canvas wins over a RectTransform on the same object. On false the outputs are left unset.
bool RectTransform::ParentRect(Vec2& size, Vec2& pivot) const {
  const Transform* parent = transform().Parent();
  if (!parent) return false;
  const GameObject& go = parent->gameObject();
  if (const Canvas* canvas = RootCanvasOn(go)) {
    size = canvas->Size();
    pivot = Vec2(0.5f);
    return true;
  }
  if (const RectTransform* rect = go.GetComponent<RectTransform>()) {
    size = rect->Size();
    pivot = rect->pivot_;
    return true;
  }
  return false;
}

Vec2 RectTransform::Size() const {
  // A root canvas's own rectangle is the whole canvas, whatever its anchors and size delta say.
  if (const Canvas* canvas = RootCanvasOn(*gameObject())) return canvas->Size();
  Vec2 parentSize, parentPivot;
  if (!ParentRect(parentSize, parentPivot)) return sizeDelta_;
  return SizeWithin(parentSize);
}

void RectTransform::SetSize(const Vec2& size) {
  if (!Finite(size)) return;
  Vec2 parentSize, parentPivot;
  if (!ParentRect(parentSize, parentPivot)) parentSize = Vec2(0.0f);
  // The inverse of SizeWithin: anchors 0 to 1 in a parent 400 wide with a wanted width of 300
  // store a delta of -100.
  sizeDelta_ = size - (anchorMax_ - anchorMin_) * parentSize;
}

Vec4 RectTransform::LocalRect() const {
  const Vec2 size = Size();
  const Vec2 min = -pivot_ * size;
  return {min.x, min.y, min.x + size.x, min.y + size.y};
}

// In a parent 400 wide with pivot 0.5, the left edge is -200; anchors 0 and 1 with an own pivot of
// 0.25 give a reference of -100.
Vec2 RectTransform::AnchorReference(const Vec2& parentSize, const Vec2& parentPivot) const {
  const Vec2 parentMin = -parentPivot * parentSize;
  const Vec2 anchorMin = parentMin + anchorMin_ * parentSize;
  const Vec2 anchorMax = parentMin + anchorMax_ * parentSize;
  return anchorMin + (anchorMax - anchorMin) * pivot_;
}

Vec2 RectTransform::AnchoredPosition() const {
  Relayout();
  const Vec3& local = transform().LocalPosition();
  Vec2 parentSize, parentPivot;
  if (!ParentRect(parentSize, parentPivot)) return {local.x, local.y};
  return Vec2(local.x, local.y) - AnchorReference(parentSize, parentPivot);
}

void RectTransform::AnchoredPosition(const Vec2& v) {
  if (!Finite(v)) return;
  // Records the current parent rectangle before the write; otherwise a later Relayout would see a
  // stale one and shift the new position again.
  Relayout();
  Vec2 parentSize, parentPivot;
  Vec2 reference(0.0f);
  if (ParentRect(parentSize, parentPivot)) reference = AnchorReference(parentSize, parentPivot);
  const Vec3& local = transform().LocalPosition();
  transform().LocalPosition({reference.x + v.x, reference.y + v.y, local.z});
}

void RectTransform::Relayout() const {
  if (const Canvas* canvas = RootCanvasOn(*gameObject())) {
    canvas->Sync();
    return;
  }
  const Transform* parent = transform().Parent();
  if (parent) {
    // Ancestors are placed first. A parent's RectTransform also syncs a root canvas on its object,
    // so the branch below serves a canvas without one.
    if (const RectTransform* up = parent->gameObject().GetComponent<RectTransform>()) {
      up->Relayout();
    } else if (const Canvas* canvas = RootCanvasOn(parent->gameObject())) {
      canvas->Sync();
    }
  }
  Vec2 parentSize(0.0f), parentPivot(0.5f);
  if (!ParentRect(parentSize, parentPivot)) {
    // Forgets the old baseline, so the next parent rectangle is recorded without a shift.
    laidOut_ = false;
    return;
  }
  RelayoutWithin(parentSize, parentPivot);
}

void RectTransform::RelayoutWithin(const Vec2& parentSize, const Vec2& parentPivot) const {
  const Transform* parent = transform().Parent();
  // A first layout or a new parent only records the baseline. With the same parent growing from
  // 400 to 600 wide (pivot 0.5) and anchors at its right edge, the reference goes from 200 to 300,
  // and a local x of 190 becomes 290, still 10 from the edge.
  if (laidOut_ && parent == lastParent_ && (parentSize != lastParentSize_ || parentPivot != lastParentPivot_)) {
    const Vec3 local = transform().LocalPosition();
    const Vec2 anchored = Vec2(local.x, local.y) - AnchorReference(lastParentSize_, lastParentPivot_);
    const Vec2 moved = AnchorReference(parentSize, parentPivot) + anchored;
    transform().LocalPosition({moved.x, moved.y, local.z});
  }
  laidOut_ = true;
  lastParent_ = parent;
  lastParentSize_ = parentSize;
  lastParentPivot_ = parentPivot;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  Relayout();
  const Vec4 r = LocalRect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.w, 0.0f}), t.TransformPoint({r.z, r.w, 0.0f}),
          t.TransformPoint({r.z, r.y, 0.0f})};
}

bool RectTransform::Contains(const Vec2& screenPoint) const {
  Relayout();
  const Transform& t = transform();
  // The point takes the object's own depth, and undoing the transform lets a rotated rectangle be
  // tested against plain axis-aligned bounds.
  const Vec3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, t.Position().z});
  const Vec4 r = LocalRect();
  return local.x >= r.x && local.x <= r.z && local.y >= r.y && local.y <= r.w;
}

}  // namespace engine
