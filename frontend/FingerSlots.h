#pragma once

#include <array>

namespace frontend {

// The pointer number of each finger on a touch screen: a finger coming down takes the lowest free
// number, so the first finger down is pointer 0 (the one that steers), and keeps it until it lifts.
class FingerSlots {
 public:
  static constexpr int kMax = 10;

  FingerSlots() { ids_.fill(kFree); }

  // The slot of `finger`; when it has none, a new one if `add` (a finger coming down). -1 when it has
  // none (or all are taken).
  int Slot(long long finger, bool add) {
    for (int i = 0; i < kMax; ++i) {
      if (ids_[i] == finger) return i;
    }
    if (!add) return -1;
    for (int i = 0; i < kMax; ++i) {
      if (ids_[i] == kFree) {
        ids_[i] = finger;
        return i;
      }
    }
    return -1;
  }
  // The finger of `slot` lifted.
  void Free(int slot) {
    if (slot >= 0 && slot < kMax) ids_[slot] = kFree;
  }

 private:
  static constexpr long long kFree = -1;
  std::array<long long, kMax> ids_;
};

}  // namespace frontend
