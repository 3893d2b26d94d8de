#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class ComponentRegistry;

enum class AnimatorParameterType : std::int32_t { Bool = 0, Trigger = 1 };

// The pose family a controller shows; a front-end picks the clip to draw from it.
enum class AnimatorState : std::int32_t { Idle = 0, Run = 1, Punch = 2, Dance = 3, Play = 4 };

const char* ToString(AnimatorState state);

// An animation controller: named bool and trigger parameters and a small state model, evaluated in
// LateUpdate (after the frame's updates, routines and tweens, so whatever was set this frame shows):
//
//   Idle <-> Run     follows the bool "Run" while no one-shot or dance is showing
//   "Punch" trigger  one punch of PunchLength() seconds, then back to Idle or Run (a trigger during a
//                    punch is taken without restarting it)
//   "Play" trigger   one play of PlayLength() seconds, then back
//   "Dance" trigger  dances from then on
//
// The state model takes every set trigger in the next LateUpdate, so none lingers to fire much later.
// A disabled controller ignores parameter changes and stops driving its object (the state stays as it
// was); switching the controller itself off raises OnStopped (a character's ragdoll takes over then),
// while deactivating or destroying its object does not. Setting or reading a parameter the controller does not have, or
// one of the other type, logs one warning per name and controller and changes nothing.
class Animator : public Component {
 public:
  static constexpr const char* kRun = "Run";
  static constexpr const char* kPunch = "Punch";
  static constexpr const char* kDance = "Dance";
  static constexpr const char* kPlay = "Play";

  // Declares a parameter (content does this); declaring a name again changes its type and value.
  void AddBool(std::string name, bool value = false);
  void AddTrigger(std::string name);
  bool HasParameter(std::string_view name) const;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name);

  AnimatorState State() const { return state_; }
  // Seconds in the current state.
  float StateTime() const { return stateTime_; }
  float PunchLength() const { return punchLength_; }
  void PunchLength(float seconds) { punchLength_ = seconds; }
  float PlayLength() const { return playLength_; }
  void PlayLength(float seconds) { playLength_ = seconds; }

  // Content: "Bools" and "Triggers" (parameter names, declared when the controller wakes),
  // "PunchLength", "PlayLength".
  static void RegisterType(ComponentRegistry& registry);

  // Raised when the controller is switched off (Enabled(false)) while its object lives on.
  Event<> OnStopped;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  const char* TypeName() const override { return "Animator"; }

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool value = false;
  };

  Parameter* Find(std::string_view name, AnimatorParameterType type);
  // Where the parameters the state model reads stand in parameters_ (-1: none), kept as they are declared.
  struct Known {
    int run = -1, punch = -1, dance = -1, play = -1;
  };
  void IndexKnown();
  bool Take(int at);
  void Enter(AnimatorState state);
  void WarnOnce(std::string_view name, const char* problem);

  std::vector<std::string> boolNames_;
  std::vector<std::string> triggerNames_;
  std::vector<Parameter> parameters_;
  Known known_;
  std::vector<std::string> warned_;
  AnimatorState state_ = AnimatorState::Idle;
  float stateTime_ = 0.0f;
  float punchLength_ = 0.5f;
  float playLength_ = 1.0f;
};

}  // namespace engine
