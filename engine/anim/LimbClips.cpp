#include "engine/anim/LimbClips.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

std::uint64_t HashOf(const std::vector<Vec4>& keys, bool repeats) {
  std::uint64_t h = repeats ? 0x9E3779B97F4A7C15ull : 0xC2B2AE3D27D4EB4Full;
  const auto* bytes = reinterpret_cast<const unsigned char*>(keys.data());
  for (size_t i = 0; i < keys.size() * sizeof(Vec4); ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  return h;
}

// The same bits: keys that differ only in the sign of a zero make clips that differ in it too.
bool SameKeys(const std::vector<Vec4>& a, const std::vector<Vec4>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec4)) == 0);
}

}  // namespace

std::shared_ptr<const LimbClip> LimbClips::Get(const std::vector<Vec4>& keys, bool repeats) {
  std::vector<Entry>& bucket = byHash_[HashOf(keys, repeats)];
  for (Entry& e : bucket) {
    if (e.repeats != repeats || !SameKeys(e.keys, keys)) continue;
    if (std::shared_ptr<const LimbClip> clip = e.clip.lock()) return clip;
  }
  // Clips no limb shows any more make room.
  bucket.erase(std::remove_if(bucket.begin(), bucket.end(), [](const Entry& e) { return e.clip.expired(); }),
               bucket.end());
  std::shared_ptr<const LimbClip> clip = Make(keys, repeats);
  bucket.push_back(Entry{keys, repeats, clip});
  return clip;
}

std::shared_ptr<const LimbClip> LimbClips::Make(const std::vector<Vec4>& keys, bool repeats) {
  std::vector<LimbClip::Key> made;
  made.reserve(keys.size());
  for (const Vec4& k : keys) made.push_back(LimbClip::Key{k.x, EulerToQuat(Vec3(k.y, k.z, k.w))});
  return std::make_shared<const LimbClip>(std::move(made), repeats);
}

}  // namespace engine
