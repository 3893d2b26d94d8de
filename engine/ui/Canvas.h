#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The root of an on-screen UI drawn over the whole screen. Layout is authored at a reference
// resolution; on the real screen everything is scaled by one factor that keeps the width
// (MatchWidthOrHeight 0), the height (1) or a blend of the two. The canvas places its own object
// so that UI world coordinates are screen pixels (origin bottom-left), which is what cameras' screen
// points and pointer positions use.
//
// Canvases draw in SortOrder, higher on top; a canvas inside another canvas is part of its parent.
class Canvas : public Component {
 public:
  const Vec2& ReferenceResolution() const { return referenceResolution_; }
  // Both sides must be positive and finite; anything else is ignored.
  void ReferenceResolution(const Vec2& size);
  float MatchWidthOrHeight() const { return match_; }
  void MatchWidthOrHeight(float match);  // clamped to [0, 1]
  int SortOrder() const { return sortOrder_; }
  void SortOrder(int order) { sortOrder_ = order; }

  // Screen pixels per reference unit on the current screen.
  float ScaleFactor() const;
  // The canvas rectangle in its own (reference) units: the screen divided by the scale factor.
  Vec2 Size() const;
  bool IsRootCanvas() const;
  // Places a root canvas over the screen; layout code calls it before reading geometry.
  void Sync() const;

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "Canvas"; }

 private:
  Vec2 referenceResolution_{720.0f, 1280.0f};
  float match_ = 0.0f;
  int sortOrder_ = 0;
};

}  // namespace engine
