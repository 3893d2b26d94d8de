/*
 * Builds small combat scenes in a real engine for tests that derive from the fixture. The
 * constructor names the layers and colours a shared material; a test then adds a level controller,
 * hero, floor and enemies as needed and advances time in fixed steps. Enemy() assembles the
 * bodies, joint, animator and renderer, wires them into the brain and returns pointers to the
 * parts. Nothing ticks during construction, so a test can still adjust the parts before the first
 * step.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/FeedbackPlayer.h"
#include "game/flow/LevelController.h"
#include "support/Vec3Near.h"

namespace combat_test {

using engine::Color;
using engine::Vec3;

// Seconds per tick, so 50 steps make one simulated second.
constexpr float kStep = 0.02f;
constexpr int kEnemyLayer = 9;
constexpr int kPlayerLayer = 8;
constexpr int kWeaponLayer = 10;

using testing_support::ExpectNear;

inline void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Plain pointers to objects that the engine owns; they must not be used after the enemy is
// destroyed or the engine is gone.
struct EnemyParts {
  engine::GameObject* root = nullptr;
  EnemyBrain* brain = nullptr;
  engine::Rigidbody* main = nullptr;
  engine::Rigidbody* chest = nullptr;
  engine::Animator* animator = nullptr;
  engine::Renderer* renderer = nullptr;
  engine::CapsuleCollider* capsule = nullptr;
};

// An engine with the game's layer names, a level controller for the weapon kind and the finish count,
// a hero to chase and enemies built like the shipped template: a main body with a capsule on the root,
// a chest body hinged below it, an animation controller, a renderer and a feedback player.
class CombatTest : public ::testing::Test {
 protected:
  static constexpr Color kBody{0.2f, 0.4f, 0.9f, 1.0f};
  // Differs from the body colour in red, green and blue, so a colour check can tell a flash from
  // the resting state.
  static constexpr Color kFlash{1.0f, 0.1f, 0.1f, 1.0f};

  // The default argument lets the test framework construct the fixture, while a derived fixture
  // can pass its own engine options.
  explicit CombatTest(engine::EngineOptions options = {}) : e(options) {
    e.GetLogger().SetConsole(false);
    auto& layers = e.Layers();
    layers.SetName(kPlayerLayer, "Player");
    layers.SetName(kEnemyLayer, "Enemy");
    layers.SetName(kWeaponLayer, "PlayerWeapon");
    layers.SetName(11, "EnemyWeapon");
    layers.SetName(12, "DestroyedPart");
    layers.SetName(13, "Finish");
    material->color = kBody;
  }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) e.Tick(kStep);
  }
  // Adding 0.5 rounds to the nearest step: 0.5 s gives 25. Plain truncation would lose a step
  // whenever the division lands just below a whole number.
  void Seconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

  LevelController& Level(Weapons weapon = Weapons::SimpleStick) {
    auto& go = e.CreateObject("LevelController");
    auto& level = go.AddComponent<LevelController>();
    level._weapon = weapon;
    return level;
  }

  engine::GameObject& Hero(const Vec3& at) {
    auto& go = e.CreateObject("Hero");
    go.Layer(kPlayerLayer);
    go.transform().Position(at);
    return go;
  }

  engine::GameObject& Floor() {
    auto& go = e.CreateObject("Floor");
    // Centred half a unit down with a height of 1, the box has its top face at y = 0.
    go.transform().Position(Vec3(0.0f, -0.5f, 0.0f));
    go.AddComponent<engine::BoxCollider>().Size(Vec3(200.0f, 1.0f, 200.0f));
    return go;
  }

  // With `gravity` off the enemy floats, so its chase is not disturbed by standing on anything.
  EnemyParts Enemy(const Vec3& at, bool gravity = false, const std::string& name = "Enemy") {
    EnemyParts p;
    auto& root = e.CreateObject(name);
    root.Layer(kEnemyLayer);
    root.transform().Position(at);
    p.root = &root;
    p.main = &root.AddComponent<engine::Rigidbody>();
    p.main->UseGravity(gravity);
    p.capsule = &root.AddComponent<engine::CapsuleCollider>();
    // Raises the capsule's centre one unit above the root, whose own position is the point passed
    // in.
    p.capsule->Center(Vec3(0.0f, 1.0f, 0.0f));
    p.capsule->Radius(0.4f);
    p.animator = &root.AddComponent<engine::Animator>();
    p.animator->AddBool(engine::Animator::kRun);
    p.animator->AddTrigger(engine::Animator::kPunch);
    p.animator->AddTrigger(engine::Animator::kDance);
    p.renderer = &root.AddComponent<engine::Renderer>();
    // Enemies of one test share this material object, so a change made to it directly would show
    // on all of them.
    p.renderer->SharedMaterial(material);
    root.AddComponent<FeedbackPlayer>();

    auto& chest = e.CreateObject("Chest", &root.transform());
    chest.Layer(kEnemyLayer);
    chest.transform().LocalPosition(Vec3(0.0f, 1.3f, 0.0f));
    p.chest = &chest.AddComponent<engine::Rigidbody>();
    p.chest->UseGravity(gravity);
    chest.AddComponent<engine::SphereCollider>().Radius(0.25f);
    auto& hinge = chest.AddComponent<engine::HingeJoint>();
    // Ties the chest to the main body, which has to exist by now; the hinge leaves it free to turn
    // about the x axis.
    hinge.ConnectedBody(p.main);
    hinge.Axis(Vec3(1.0f, 0.0f, 0.0f));

    // Added after the parts it refers to. Its fields are filled before Enemy() returns, so no step
    // runs with a half-wired brain.
    p.brain = &root.AddComponent<EnemyBrain>();
    p.brain->enemyAnimator = p.animator;
    p.brain->_renderer = p.renderer;
    p.brain->_collider = p.capsule;
    p.brain->_chestRigidbody = p.chest;
    p.brain->_mainRigidbody = p.main;
    p.brain->_flashColor = kFlash;
    p.brain->_hitForce = 1000.0f;
    return p;
  }

  engine::Engine e;
  // Created before the constructor body runs, which is why the body can already set its colour.
  engine::MaterialPtr material = std::make_shared<engine::Material>();
};

}  // namespace combat_test
