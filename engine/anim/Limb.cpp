/*
 * Turns a limb's lists of keys into clips and answers which rotation the limb has at a given time
 * in a given state. Awake records the rest rotation and the hinge, then builds a clip for each
 * pose; Clip replaces the keys of one pose and rebuilds only that. Sampling reads the built clips,
 * not the keys, so new keys count only once Build has run.
 */
#include "engine/anim/Limb.h"

#include <cmath>
#include <string>

#include "engine/anim/LimbClips.h"
#include "engine/anim/Skeleton.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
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

// The skeleton holds this limb's transform and clips as plain pointers, so it has to be told to
// make its list again before it next poses.
Limb::~Limb() { Changed(); }

void Limb::Changed() {
  if (Skeleton* skeleton = poser_.Get()) skeleton->LimbsChanged();
}

// A state out of range reads the idle keys, whereas ClipOf answers null for it.
const std::vector<Vec4>& Limb::Keys(AnimatorState state) const {
  const int pose = static_cast<int>(state);
  return this->*kKeys[static_cast<size_t>(pose >= 0 && pose < kPoses ? pose : 0)];
}

void Limb::Awake() {
  rest_ = transform().LocalRotation();
  // With the limb at (0, 1, 0), unrotated, and a pivot of (0, 0.5, 0), the hinge is (0, 1.5, 0);
  // PositionFor(rest_) then gives (0, 1, 0) back.
  hinge_ = transform().LocalPosition() + rest_ * pivot_;
  for (int pose = 0; pose < kPoses; ++pose) Build(pose);
  Changed();
}

void Limb::Clip(AnimatorState state, std::vector<Vec4> keys) {
  const int pose = static_cast<int>(state);
  if (pose < 0 || pose >= kPoses) return;
  this->*kKeys[static_cast<size_t>(pose)] = std::move(keys);
  Build(pose);
  Changed();
}

void Limb::Pivot(const Vec3& pivot) {
  pivot_ = pivot;
  Changed();
}

void Limb::Build(int pose) {
  const std::vector<Vec4>& keys = this->*kKeys[static_cast<size_t>(pose)];
  std::shared_ptr<const LimbClip>& clip = clips_[static_cast<size_t>(pose)];
  // Dropped first, so that empty or refused keys leave a null clip and Sample falls back to rest_.
  clip.reset();
  for (size_t i = 0; i < keys.size(); ++i) {
    const Vec4& k = keys[i];
    const bool finite = std::isfinite(k.x) && std::isfinite(k.y) && std::isfinite(k.z) && std::isfinite(k.w);
    // Equal times pass: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 is refused. NaN needs the
    // separate test, as it compares false with everything.
    if (!finite || k.x < 0.0f || (i > 0 && k.x < keys[i - 1].x)) {
      Log::Warning(std::string("Limb: the ") + ToString(static_cast<AnimatorState>(pose)) +
                       " clip needs finite keys at times from 0 on, in order; the clip is left out",
                   this);
      return;
    }
  }
  if (keys.empty()) return;
  const bool repeats = Repeats(static_cast<AnimatorState>(pose));
  if (gameObject()) {
    clip = engine().GetSystem<LimbClips>().Get(keys, repeats);
  } else {
    clip = LimbClips::Make(keys, repeats);  // not on an object yet: a clip of its own
  }
}

const LimbClip* Limb::ClipOf(AnimatorState state) const {
  const int pose = static_cast<int>(state);
  return pose >= 0 && pose < kPoses ? clips_[static_cast<size_t>(pose)].get() : nullptr;
}

bool Limb::Moves(AnimatorState state) const {
  const LimbClip* clip = ClipOf(state);
  return clip && clip->Moves();
}

Quat Limb::Sample(AnimatorState state, float seconds) const {
  const LimbClip* clip = ClipOf(state);
  return clip ? clip->Sample(seconds) : rest_;
}

}  // namespace engine
