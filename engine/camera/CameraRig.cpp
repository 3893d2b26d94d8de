/*
 * Keeps a list of registered virtual cameras and picks the one to show by scanning it on each
 * request.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"

namespace engine {

VirtualCamera* CameraRig::Live() const {
  VirtualCamera* best = nullptr;
  std::uint64_t bestAt = 0;
  for (const Entry& e : entries_) {
    VirtualCamera* c = e.camera.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (!best || c->Priority() > best->Priority() || (c->Priority() == best->Priority() && e.enabledAt > bestAt)) {
      best = c;
      bestAt = e.enabledAt;
    }
  }
  return best;
}

void CameraRig::Register(VirtualCamera& camera) {
  // Dropping the old entry first keeps one entry per camera and gives it a fresh, higher sequence
  // number, so it wins ties.
  Unregister(camera);
  entries_.push_back({Ref<VirtualCamera>(camera), ++sequence_});
}

void CameraRig::Unregister(VirtualCamera& camera) {
  std::erase_if(entries_, [&](const Entry& e) { return !e.camera || e.camera == &camera; });
}

}  // namespace engine
