#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {

class Engine;
class VirtualCamera;

// Knows the enabled virtual cameras and which one should be shown. Reach it with
// engine.GetSystem<CameraRig>(); virtual cameras register themselves while enabled.
class CameraRig : public System {
 public:
  explicit CameraRig(Engine&) {}

  // The enabled camera of highest priority; the most recently enabled wins a tie.
  VirtualCamera* Live() const;

  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);

 private:
  struct Entry {
    Ref<VirtualCamera> camera;
    std::uint64_t enabledAt;
  };
  std::vector<Entry> entries_;
  std::uint64_t sequence_ = 0;
};

}  // namespace engine
