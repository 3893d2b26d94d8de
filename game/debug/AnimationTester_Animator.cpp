/*
 * Fires the play trigger on a controller; if content left `animator` empty, Init has to run before
 * Play, which otherwise finds no controller and does nothing.
 */
#include "game/debug/AnimationTester_Animator.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentType.h"

void AnimationTester_Animator::Init() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void AnimationTester_Animator::Play() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(engine::Animator::kPlay);
}

void AnimationTester_Animator::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<AnimationTester_Animator>("AnimationTester_Animator")
                   .Field("animator", &AnimationTester_Animator::animator));
}
