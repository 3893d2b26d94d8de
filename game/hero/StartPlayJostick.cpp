#include "game/hero/StartPlayJostick.h"

// A press target only: presses stop here and do nothing.
void StartPlayJostick::OnPointerDown(const engine::PointerEventData&) {}

void StartPlayJostick::OnPointerEnter(const engine::PointerEventData&) {}
