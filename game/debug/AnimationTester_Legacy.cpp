/*
 * Starts a legacy clip player; if content left `anim` empty, Init has to run before Play, which
 * otherwise does nothing.
 */
#include "game/debug/AnimationTester_Legacy.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentType.h"

void AnimationTester_Legacy::Init() {
  if (!anim) anim = GetComponent<engine::ClipPlayer>();
}

void AnimationTester_Legacy::Play() {
  if (engine::ClipPlayer* player = anim.Get()) player->Play();
}

void AnimationTester_Legacy::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<AnimationTester_Legacy>("AnimationTester_Legacy")
                   .Field("anim", &AnimationTester_Legacy::anim));
}
