#pragma once

#include <vector>

#include "engine/platform/Haptics.h"

namespace engine {

// A test double that records every request in order. Install it with
// `platform.SetHaptics(std::make_unique<RecordingHaptics>())` and keep the raw pointer for reading.
class RecordingHaptics : public Haptics {
 public:
  enum class Call : int { Play, Vibrate, DeviceVibrate };
  struct Entry {
    Call call = Call::Play;
    HapticKind kind = HapticKind::Selection;  // meaningful for Play only
    bool operator==(const Entry&) const = default;
  };

  void Play(HapticKind kind) override { entries_.push_back({Call::Play, kind}); }
  void Vibrate() override { entries_.push_back({Call::Vibrate, HapticKind::Selection}); }
  void DeviceVibrate() override { entries_.push_back({Call::DeviceVibrate, HapticKind::Selection}); }

  const std::vector<Entry>& Entries() const { return entries_; }
  // The kinds played, in order (vibrations left out).
  std::vector<HapticKind> Played() const {
    std::vector<HapticKind> out;
    for (const Entry& e : entries_) {
      if (e.call == Call::Play) out.push_back(e.kind);
    }
    return out;
  }
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
