#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Interfaces a component implements to take pointer events from the UI event system. A press goes to
// the nearest handler of each kind at or above the topmost target under the pointer; the release and
// the drags of that press go to the handlers chosen at the press.

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
 public:
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

// Called once per frame in which a pressed pointer moved, after it first passed the drag threshold.
class IDragHandler {
 public:
  virtual void OnDrag(const PointerEventData& eventData) = 0;

 protected:
  ~IDragHandler() = default;
};

// Called when a press is released over the same click handler that it began on.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

}  // namespace engine
