/*
 * Builds a small world directly in code, so that hero tests need neither content files nor scene
 * loading. The constructor sets up layers and gravity before it creates any object, and hands the
 * weapon to the runner once both exist. Tests then add obstacles and advance time in fixed steps.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/LevelController.h"
#include "game/hero/PlayerMove.h"

namespace hero_test {

using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
// LevelScene::Load gives the same names to the same indices, so a change here has to be made there
// too.
constexpr int kPlayer = 8;
constexpr int kEnemy = 9;
constexpr int kPlayerWeapon = 10;
constexpr int kFinish = 13;

// The shared layer table, no gravity, a level controller and a hero at the origin facing +Z with two
// animation controllers, running at 6 units per second once play starts, and his weapon 5 units ahead.
class HeroScene : public ::testing::Test {
 protected:
  HeroScene() {
    e.GetLogger().SetConsole(false);
    auto& layers = e.Layers();
    layers.SetName(kPlayer, "Player");
    layers.SetName(kEnemy, "Enemy");
    layers.SetName(kPlayerWeapon, "PlayerWeapon");
    layers.SetName(kFinish, "Finish");
    // Without this, the kinematic hero could push the free weapon body whenever their boxes met.
    layers.SetCollides(kPlayer, kPlayerWeapon, false);
    e.GetSystem<engine::PhysicsWorld>().Gravity(Vec3(0.0f));

    level = &e.CreateObject("Level").AddComponent<LevelController>();

    hero = &e.CreateObject("Hero");
    hero->Layer(kPlayer);
    // A kinematic body is moved by code and is not pushed back by contacts.
    hero->AddComponent<engine::Rigidbody>().IsKinematic(true);
    hero->AddComponent<engine::BoxCollider>().Size(Vec3(0.6f, 1.8f, 0.6f));
    move = &hero->AddComponent<PlayerMove>();
    move->_speed = 6.0f;
    // Two controllers let a test tell whether the runner drives the whole list or just its first
    // entry.
    for (const char* name : {"Body", "Skin"}) {
      auto& a = e.CreateObject(name, &hero->transform()).AddComponent<engine::Animator>();
      a.AddBool(engine::Animator::kRun);
      move->_animator.emplace_back(&a);
    }

    stick = &e.CreateObject("Stick");
    stick->Layer(kPlayerWeapon);
    stick->transform().Position(Vec3(0.0f, 0.0f, 5.0f));
    stick->AddComponent<engine::Rigidbody>();
    stick->AddComponent<engine::BoxCollider>().Size(Vec3(0.2f, 0.2f, 2.0f));
    move->InitStickTransform(&stick->transform());
  }

  // Frame(30) simulates half a second, in which a running hero covers 3 units.
  void Frame(int frames = 1) { e.RunFrames(frames, kFrame); }

  // A volume on `layer` centred at `at`: a trigger, or a free body.
  engine::GameObject& Volume(const std::string& name, int layer, Vec3 at, bool trigger, Vec3 size = Vec3(2.0f)) {
    auto& go = e.CreateObject(name);
    go.Layer(layer);
    go.transform().Position(at);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.Size(size);
    box.IsTrigger(trigger);
    // Only a solid volume gets a body, so it can be pushed. With gravity at zero it stays where it
    // was put until something touches it.
    if (!trigger) go.AddComponent<engine::Rigidbody>();
    return go;
  }

  static bool Running(engine::Animator& a) { return a.GetBool(engine::Animator::kRun); }

  // The engine owns the objects. The pointers below do not, and they dangle once a test destroys
  // what they point to.
  engine::Engine e;
  LevelController* level = nullptr;
  engine::GameObject* hero = nullptr;
  PlayerMove* move = nullptr;
  engine::GameObject* stick = nullptr;
};

}  // namespace hero_test
