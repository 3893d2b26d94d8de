#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// A UI rectangle laid out inside its parent's rectangle. It works on top of the object's Transform:
// the Transform's local position is the pivot's place in the parent's rectangle (relative to the
// parent's pivot) and its local scale and rotation apply as for any object, so tweens and world
// moves of the Transform move the rectangle.
//
//   anchors   AnchorMin/AnchorMax, fractions of the parent's rectangle; equal anchors pin a point,
//             different ones stretch the rectangle with the parent
//   size      (AnchorMax - AnchorMin) * parent size + SizeDelta
//   position  AnchoredPosition is the pivot's offset from the anchor point that the pivot blends
//
// Changing anchors or pivot keeps the anchored position (the rectangle moves around its pivot).
// When the parent's rectangle changes size (a new screen size), the anchored position is kept, so
// an element pinned to a corner stays in that corner.
class RectTransform : public Component {
 public:
  const Vec2& AnchorMin() const { return anchorMin_; }
  void AnchorMin(const Vec2& v);
  const Vec2& AnchorMax() const { return anchorMax_; }
  void AnchorMax(const Vec2& v);
  const Vec2& Pivot() const { return pivot_; }
  void Pivot(const Vec2& v);
  const Vec2& SizeDelta() const { return sizeDelta_; }
  void SizeDelta(const Vec2& v);

  Vec2 AnchoredPosition() const;
  void AnchoredPosition(const Vec2& v);

  // The rectangle's size in its own units, before its scale.
  Vec2 Size() const;
  // Sets the size delta so that the rectangle has this size with the current anchors.
  void SetSize(const Vec2& size);
  // The rectangle in its own units, relative to the pivot: (min.x, min.y, max.x, max.y).
  Vec4 LocalRect() const;

  // Corners in world space, which for a screen canvas is screen pixels: bottom-left, top-left,
  // top-right, bottom-right.
  std::array<Vec3, 4> WorldCorners() const;
  // Whether a screen point lies inside the rectangle (edges included), with the object's rotation
  // and scale taken into account.
  bool Contains(const Vec2& screenPoint) const;

  // The rectangle this one is laid out in: the parent's size and pivot. A parent carrying a canvas
  // counts as a rectangle of the canvas's size even without its own RectTransform. False at the root.
  bool ParentRect(Vec2& size, Vec2& pivot) const;
  // Brings the local position in line with a changed parent rectangle (see above). Geometry reads
  // call it; it costs one walk up the parent chain.
  void Relayout() const;

  // For passes that walk a canvas top-down and already know the parent's rectangle (hit testing):
  // the same as Relayout and Size without the walk up.
  void RelayoutWithin(const Vec2& parentSize, const Vec2& parentPivot) const;
  Vec2 SizeWithin(const Vec2& parentSize) const { return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_; }

  const char* TypeName() const override { return "RectTransform"; }

 private:
  Vec2 AnchorReference(const Vec2& parentSize, const Vec2& parentPivot) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};

  // The parent rectangle the local position was last laid out in.
  mutable bool laidOut_ = false;
  mutable const Transform* lastParent_ = nullptr;
  mutable Vec2 lastParentSize_{0.0f};
  mutable Vec2 lastParentPivot_{0.5f};
};

}  // namespace engine
