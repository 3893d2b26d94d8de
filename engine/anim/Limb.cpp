#include "engine/anim/Limb.h"

#include <cmath>
#include <string>

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool Repeats(AnimatorState state) {
  return state == AnimatorState::Idle || state == AnimatorState::Run || state == AnimatorState::Dance;
}

}  // namespace

void Limb::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<Limb>("Limb")
                   .Field("Idle", &Limb::idle_)
                   .Field("Run", &Limb::run_)
                   .Field("Punch", &Limb::punch_)
                   .Field("Dance", &Limb::dance_)
                   .Field("Play", &Limb::play_)
                   .Field("Pivot", &Limb::pivot_));
}

std::vector<Vec4>& Limb::Keys(int pose) {
  switch (static_cast<AnimatorState>(pose)) {
    case AnimatorState::Run:
      return run_;
    case AnimatorState::Punch:
      return punch_;
    case AnimatorState::Dance:
      return dance_;
    case AnimatorState::Play:
      return play_;
    case AnimatorState::Idle:
      break;
  }
  return idle_;
}

void Limb::Awake() {
  rest_ = transform().LocalRotation();
  hinge_ = transform().LocalPosition() + rest_ * pivot_;
  for (int pose = 0; pose < kPoses; ++pose) Build(pose);
}

void Limb::Clip(AnimatorState state, std::vector<Vec4> keys) {
  const int pose = static_cast<int>(state);
  if (pose < 0 || pose >= kPoses) return;
  Keys(pose) = std::move(keys);
  Build(pose);
}

void Limb::Build(int pose) {
  const std::vector<Vec4>& keys = Keys(pose);
  std::vector<Key>& clip = clips_[static_cast<size_t>(pose)];
  clip.clear();
  clip.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const Vec4& k = keys[i];
    const bool finite = std::isfinite(k.x) && std::isfinite(k.y) && std::isfinite(k.z) && std::isfinite(k.w);
    if (!finite || k.x < 0.0f || (i > 0 && k.x < keys[i - 1].x)) {
      Log::Warning(std::string("Limb: the ") + ToString(static_cast<AnimatorState>(pose)) +
                       " clip needs finite keys at times from 0 on, in order; the clip is left out",
                   this);
      clip.clear();
      return;
    }
    clip.push_back(Key{k.x, EulerToQuat(Vec3(k.y, k.z, k.w))});
  }
}

bool Limb::Moves(AnimatorState state) const {
  const int pose = static_cast<int>(state);
  return pose >= 0 && pose < kPoses && clips_[static_cast<size_t>(pose)].size() > 1;
}

Quat Limb::Sample(AnimatorState state, float seconds) const {
  const int pose = static_cast<int>(state);
  if (pose < 0 || pose >= kPoses) return rest_;
  const std::vector<Key>& clip = clips_[static_cast<size_t>(pose)];
  if (clip.empty()) return rest_;
  if (clip.size() == 1) return clip.front().rotation;
  const float length = clip.back().time;
  float t = seconds;
  if (Repeats(state) && length > 0.0f) {
    t = std::fmod(t, length);
    if (t < 0.0f) t += length;
  }
  if (t <= clip.front().time) return clip.front().rotation;
  if (t >= length) return clip.back().rotation;
  size_t i = 1;
  while (clip[i].time < t) ++i;
  const Key& a = clip[i - 1];
  const Key& b = clip[i];
  const float span = b.time - a.time;
  if (!(span > 0.0f)) return b.rotation;
  // Keys are close enough in angle for a normalised blend, which costs a fraction of an arc blend.
  const float u = (t - a.time) / span;
  const Quat to = glm::dot(a.rotation, b.rotation) < 0.0f ? -b.rotation : b.rotation;
  return glm::normalize(a.rotation * (1.0f - u) + to * u);
}

}  // namespace engine
