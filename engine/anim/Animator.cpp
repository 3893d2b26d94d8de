/*
 * Keeps a list of named parameters that callers set during the frame, and turns them into one
 * state per frame in LateUpdate. Setters look a parameter up by name and type, while the state
 * model goes through indices cached in known_, refreshed whenever a parameter is appended. A
 * trigger stays set until LateUpdate takes it or ResetTrigger clears it; a bool keeps its value
 * until it is set or declared again. Entering a state restarts its clock, which is what ends a
 * punch or a play.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

const char* ToString(AnimatorState state) {
  switch (state) {
    case AnimatorState::Idle:
      return "Idle";
    case AnimatorState::Run:
      return "Run";
    case AnimatorState::Punch:
      return "Punch";
    case AnimatorState::Dance:
      return "Dance";
    case AnimatorState::Play:
      return "Play";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Idle";
}

void Animator::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<Animator>("Animator")
                   .Field("Bools", &Animator::boolNames_)
                   .Field("Triggers", &Animator::triggerNames_)
                   .Field("PunchLength", &Animator::punchLength_, FieldRange{0, 60})
                   .Field("PlayLength", &Animator::playLength_, FieldRange{0, 60}));
}

void Animator::Awake() {
  for (const std::string& name : boolNames_) {
    // A parameter declared before waking keeps its type and value, since declaring it again would
    // reset both. Bools go first, so a name in both lists stays a bool.
    if (!HasParameter(name)) AddBool(name);
  }
  for (const std::string& name : triggerNames_) {
    if (!HasParameter(name)) AddTrigger(name);
  }
}

void Animator::OnDisable() {
  if (!Enabled() && !IsDestroyed() && gameObject()->ActiveInHierarchy()) OnStopped.Invoke();
}

void Animator::AddBool(std::string name, bool value) {
  for (Parameter& p : parameters_) {
    if (p.name == name) {
      // Changed in place, so its index does not move and known_ needs no refresh.
      p.type = AnimatorParameterType::Bool;
      p.value = value;
      return;
    }
  }
  parameters_.push_back(Parameter{std::move(name), AnimatorParameterType::Bool, value});
  IndexKnown();
}

void Animator::AddTrigger(std::string name) {
  for (Parameter& p : parameters_) {
    if (p.name == name) {
      p.type = AnimatorParameterType::Trigger;
      p.value = false;
      return;
    }
  }
  parameters_.push_back(Parameter{std::move(name), AnimatorParameterType::Trigger, false});
  IndexKnown();
}

void Animator::IndexKnown() {
  // Indices are kept instead of pointers because appending to parameters_ may move its elements.
  known_ = Known{};
  for (size_t i = 0; i < parameters_.size(); ++i) {
    const std::string& name = parameters_[i].name;
    const int at = static_cast<int>(i);
    if (name == kRun) known_.run = at;
    if (name == kPunch) known_.punch = at;
    if (name == kDance) known_.dance = at;
    if (name == kPlay) known_.play = at;
  }
}

bool Animator::HasParameter(std::string_view name) const {
  return std::any_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == name; });
}

void Animator::WarnOnce(std::string_view name, const char* problem) {
  // The name alone is the key: once warned about as missing, it stays silent even if it is later
  // declared and used as the wrong type.
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  const std::string owner = gameObject() ? gameObject()->Name() : std::string("?");
  Log::Warning("Animator on '" + owner + "': parameter '" + std::string(name) + "' " + problem, this);
}

Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
  for (Parameter& p : parameters_) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    WarnOnce(name, type == AnimatorParameterType::Bool ? "is a trigger, not a bool" : "is a bool, not a trigger");
    return nullptr;
  }
  WarnOnce(name, "does not exist");
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!Enabled()) return;
  if (Parameter* p = Find(name, AnimatorParameterType::Bool)) p->value = value;
}

bool Animator::GetBool(std::string_view name) {
  // Reading works on a disabled controller too, unlike setting; a missing or mistyped parameter
  // reads as false.
  const Parameter* p = Find(name, AnimatorParameterType::Bool);
  return p && p->value;
}

void Animator::SetTrigger(std::string_view name) {
  if (!Enabled()) return;
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) p->value = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (!Enabled()) return;
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) p->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) {
  const Parameter* p = Find(name, AnimatorParameterType::Trigger);
  return p && p->value;
}

bool Animator::Take(int at) {
  if (at < 0) return false;
  Parameter& p = parameters_[static_cast<size_t>(at)];
  // The index was cached by name only, so the type is checked here: a "Punch" declared as a bool
  // never fires.
  if (p.type != AnimatorParameterType::Trigger || !p.value) return false;
  p.value = false;
  return true;
}

void Animator::Enter(AnimatorState state) {
  state_ = state;
  stateTime_ = 0.0f;
}

void Animator::LateUpdate() {
  // Time is added before the transitions, so a state reads 0 at the end of the frame that entered
  // it. With a PunchLength of 0.5 and frames of 0.125 seconds, a punch ends in the fourth frame
  // after its entry.
  stateTime_ += engine().Time().frameDeltaTime;
  bool run = false;
  if (known_.run >= 0) {
    const Parameter& p = parameters_[static_cast<size_t>(known_.run)];
    run = p.type == AnimatorParameterType::Bool && p.value;
  }
  const AnimatorState locomotion = run ? AnimatorState::Run : AnimatorState::Idle;

  // Triggers are taken every frame, whatever the state, so none lingers to fire much later.
  const bool dance = Take(known_.dance);
  const bool punch = Take(known_.punch);
  const bool play = Take(known_.play);
  // No branch leaves Dance; the triggers above have still been used up.
  if (state_ == AnimatorState::Dance) return;
  // Dance goes before punch, and punch before play. During a punch, a new punch trigger fails its
  // test, so a play trigger from the same frame cuts the punch short. A play trigger during a play
  // restarts it from 0.
  if (dance) {
    Enter(AnimatorState::Dance);
  } else if (punch && state_ != AnimatorState::Punch) {  // a punch under way is not restarted
    Enter(AnimatorState::Punch);
  } else if (play) {
    Enter(AnimatorState::Play);
  } else if (state_ == AnimatorState::Punch || state_ == AnimatorState::Play) {
    const float length = state_ == AnimatorState::Punch ? punchLength_ : playLength_;
    if (stateTime_ >= length) Enter(locomotion);
  } else if (state_ != locomotion) {
    Enter(locomotion);
  }
}

}  // namespace engine
