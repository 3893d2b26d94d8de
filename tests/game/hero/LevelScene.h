/*
 * Assembles a hero, a weapon and a pair of scenes in code, so that level tests run through real
 * scene loading and spawning without content files. The templates are trees of nodes whose recipes
 * first add a component and later fill in its fields. Load registers the scene builders, loads the
 * main scene, stores the level number and then loads the level, in that order. The builders fill
 * in the fixture's pointers as they run.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelsController.h"
#include "game/hero/BallDrag.h"
#include "game/hero/IKController.h"
#include "game/hero/InputSystem.h"
#include "game/hero/PlayerConfiguration.h"
#include "game/hero/PlayerMove.h"
#include "game/hero/StickConfiguration.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"

namespace hero_test {

// A recipe for a component of type T whose fields `configure` sets once the whole copy exists.
template <class T>
engine::ComponentRecipe Recipe(std::function<void(T&, engine::GameObject& root)> configure = {}) {
  // Adding and configuring are separate steps because a configure callback may look up children or
  // other components, which must exist by then. The callback is captured by value since the recipe
  // outlives this call.
  return {typeid(T).name(), [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<T>(); },
          [configure](engine::Component& c, engine::InstantiateContext& ctx) {
            // Calling an empty std::function throws, so a recipe without a callback is skipped
            // here. The cast is valid because the step above created a T.
            if (configure) configure(static_cast<T&>(c), *ctx.Root());
          }};
}

// The path is relative to the root. A path that does not exist gives null.
inline engine::GameObject* Child(engine::GameObject& root, const char* path) {
  engine::Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

inline engine::TemplateNode Node(const char* name, bool active = true) {
  engine::TemplateNode n;
  n.name = name;
  n.active = active;
  return n;
}

// The hero: a kinematic body on the "Player" layer with the runner, the hand target, the five skins
// (inactive) and one animation controller.
inline engine::TemplatePtr HeroTemplate() {
  engine::TemplateNode root = Node("Hero");
  // Layers are plain indices here. Load names 8 and 10, so the hero and weapon templates have to
  // agree with it.
  root.layer = 8;
  // The skins start inactive, so an active one in a test was switched on by game code. The names
  // must match the lookups in the PlayerConfiguration recipe below.
  for (const char* skin : {"Stickman", "Girl", "Thor", "Vader", "Jedi"}) root.children.push_back(Node(skin, false));
  root.children.push_back(Node("HandTarget"));
  engine::TemplateNode body = Node("Body");
  body.components.push_back(
      Recipe<engine::Animator>([](engine::Animator& a, engine::GameObject&) { a.AddBool(engine::Animator::kRun); }));
  // The node is moved into the root, so its components have to be added before this line.
  root.children.push_back(std::move(body));
  root.components.push_back(
      Recipe<engine::Rigidbody>([](engine::Rigidbody& rb, engine::GameObject&) { rb.IsKinematic(true); }));
  root.components.push_back(Recipe<engine::BoxCollider>());
  root.components.push_back(Recipe<PlayerMove>([](PlayerMove& m, engine::GameObject& r) {
    m._speed = 6.0f;
    // The lookup starts from the root of the new copy, so each hero gets its own animator.
    m._animator.emplace_back(Child(r, "Body")->GetComponent<engine::Animator>());
  }));
  root.components.push_back(
      Recipe<IKController>([](IKController& ik, engine::GameObject& r) { ik._objectTarget = Child(r, "HandTarget"); }));
  root.components.push_back(Recipe<PlayerConfiguration>([](PlayerConfiguration& p, engine::GameObject& r) {
    p._stickman = Child(r, "Stickman");
    p._girl = Child(r, "Girl");
    p._thor = Child(r, "Thor");
    p._vader = Child(r, "Vader");
    p._jedi = Child(r, "Jedi");
  }));
  return std::make_shared<engine::Template>("Hero", std::move(root));
}

// The weapon: a free body with a hinge, the drag, and the five variants (inactive).
inline engine::TemplatePtr StickTemplate() {
  engine::TemplateNode root = Node("Stick");
  root.layer = 10;
  for (const char* v : {"SimpleStick", "Dildo", "ThorHammer", "Sword", "SwordSimple"})
    root.children.push_back(Node(v, false));
  root.components.push_back(Recipe<engine::Rigidbody>());
  root.components.push_back(Recipe<engine::BoxCollider>());
  root.components.push_back(Recipe<engine::HingeJoint>([](engine::HingeJoint& j, engine::GameObject&) {
    j.UseLimits(true);
    j.UseSpring(true);
    j.Spring({40.0f, 4.0f, 30.0f});
    j.Motor({720.0f, 500.0f});
  }));
  // The expected forces in the Drag tests are multiples of this value: a step of 3 gives 300.
  root.components.push_back(Recipe<BallDrag>([](BallDrag& d, engine::GameObject&) { d.dragSpeedInput = 100.0f; }));
  root.components.push_back(Recipe<StickConfiguration>([](StickConfiguration& s, engine::GameObject& r) {
    s._simpleStick = Child(r, "SimpleStick");
    s._dildo = Child(r, "Dildo");
    s._thorHammer = Child(r, "ThorHammer");
    s._sword = Child(r, "Sword");
    s._swordSimple = Child(r, "SwordSimple");
    // The joint sits on the root itself and can be found here because configuring waits until the
    // whole copy exists.
    s._joint = r.GetComponent<engine::HingeJoint>();
  }));
  return std::make_shared<engine::Template>("Stick", std::move(root));
}

// The main scene (save system, session, level loader, touch input) and one level scene whose level
// controller stands at (1, 0, 2) facing +X, with a run camera (priority 10, with shake) and a high
// camera. `dressLevel` adds to the level scene while it is built.
class LevelScene : public ::testing::Test {
 protected:
  LevelScene() { e.GetLogger().SetConsole(false); }

  // Call this at the start of a test and before using the pointers below. It returns void because
  // the ASSERT macros need that.
  void Load(std::function<void(LevelController&)> dressLevel = {}, int storedLevel = 0) {
    e.Layers().SetName(8, "Player");
    e.Layers().SetName(9, "Enemy");
    e.Layers().SetName(10, "PlayerWeapon");
    e.Layers().SetName(13, "Finish");
    e.Layers().SetCollides(8, 10, false);
    e.GetSystem<engine::PhysicsWorld>().Gravity(engine::Vec3(0.0f));
    // The builders are only registered here and run when their scene is loaded. Their position in
    // the list is the index used below: 0 for main, 1 for the level.
    e.Scenes().SetSceneList({{"Main",
                              [this](engine::Engine& en) {
                                auto& main = en.CreateObject("Main");
                                main.AddComponent<SaveLoadSystem>();
                                main.AddComponent<GameC>();
                                auto& levels = main.AddComponent<LevelsController>();
                                levels.PlayerPrefab = HeroTemplate();
                                levels.StickPrefab = StickTemplate();
                                levels.StickBox = std::make_shared<engine::Template>("RunBox");
                                levels.StickBoxFinish = std::make_shared<engine::Template>("FinishBox");
                                input = &en.CreateObject("Input").AddComponent<InputSystem>();
                                return true;
                              }},
                             {"Level", [this, dressLevel](engine::Engine& en) {
                                auto& go = en.CreateObject("LevelController");
                                go.transform().Position(engine::Vec3(1, 0, 2));
                                // A turn of 90 degrees about Y takes the forward axis from +Z to
                                // +X.
                                go.transform().EulerAngles(engine::Vec3(0, 90, 0));
                                level = &go.AddComponent<LevelController>();
                                auto& cam = en.CreateObject("RunCamera");
                                level->_camera = &cam.AddComponent<engine::VirtualCamera>();
                                noise = &cam.AddComponent<engine::CameraNoise>();
                                // Starting from zero makes the later gain of 0.7 proof that the
                                // controller applied its own setting.
                                noise->AmplitudeGain(0.0f);
                                level->_highCamera =
                                    &en.CreateObject("HighCamera").AddComponent<engine::VirtualCamera>();
                                level->_noiseAplitude = 0.7f;
                                // Running last lets the callback override the fields set above,
                                // still ahead of the controller's first frame.
                                if (dressLevel) dressLevel(*level);
                                return true;
                              }}});
    ASSERT_TRUE(e.Scenes().LoadScene(0));
    ASSERT_NE(SLS::Data(), nullptr);
    // The save data exists only once the main scene is loaded, and the number has to be in place
    // before the level scene is built.
    SLS::Data()->Game.Level.Value(storedLevel);
    e.Scenes().LoadSceneAsync(1);
    // Loading finishes over some frames. The limit of ten lets a failed load reach the assertion
    // instead of looping forever.
    for (int i = 0; i < 10 && !LevelController::Instance(); ++i) Frame();
    ASSERT_NE(LevelController::Instance(), nullptr);
    // The controller spawns hero and weapon on its first frame, so tests can use both once Load
    // returns.
    Frame();
    // The subscription comes after loading, so the list holds just the ends raised by the test
    // itself.
    GameC::Instance()->OnLevelEnd.Add([this](bool won) { levelEnds.push_back(won); });
  }

  void Frame(int frames = 1) { e.RunFrames(frames, 1.0f / 60.0f); }

  engine::Engine e;
  InputSystem* input = nullptr;
  LevelController* level = nullptr;
  engine::CameraNoise* noise = nullptr;
  // One entry per level end, true for a win, which lets a test check that the end was raised once.
  std::vector<bool> levelEnds;
};

}  // namespace hero_test
