#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicer/Slicer.h"
#include "game/GameModule.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelsController.h"
#include "game/hero/InputSystem.h"
#include "game/hero/Weapons.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"

namespace herocontent_test {

using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// The shipped hero, weapon and box templates, loaded through the content loader with the shipped
// layer table, in a small level built in code: a main scene with the session, the level loader and
// the touch input, and a level scene with a floor and its level controller at the origin facing +Z.
class HeroContentScene : public ::testing::Test {
 protected:
  HeroContentScene() {
    e.GetLogger().SetConsole(false);
    game::Install(e);
    library = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content",
                                                       e.GetSystem<engine::ComponentRegistry>(), e.Layers());
  }

  engine::TemplatePtr Template(const std::string& name) {
    engine::TemplatePtr t = library->LoadTemplate(name);
    for (const auto& p : library->Problems()) ADD_FAILURE() << p.ToString();
    library->ClearProblems();
    EXPECT_NE(t, nullptr) << name;
    return t;
  }

  // Builds both scenes and runs until the level controller has spawned hero and weapon.
  void Load(Weapons weapon) {
    ASSERT_TRUE(library->LoadLayerTable(e.Layers()));
    engine::TemplatePtr heroPrefab = Template("Hero");
    engine::TemplatePtr stickPrefab = Template("Stick");
    engine::TemplatePtr box = Template("StickBox");
    engine::TemplatePtr finishBox = Template("StickBoxFinish");
    ASSERT_TRUE(heroPrefab && stickPrefab && box && finishBox);
    e.Scenes().SetSceneList({{"Main",
                              [=, this](engine::Engine& en) {
                                auto& main = en.CreateObject("Main");
                                main.AddComponent<SaveLoadSystem>();
                                main.AddComponent<GameC>();
                                auto& levels = main.AddComponent<LevelsController>();
                                levels.PlayerPrefab = heroPrefab;
                                levels.StickPrefab = stickPrefab;
                                levels.StickBox = box;
                                levels.StickBoxFinish = finishBox;
                                input = &en.CreateObject("Input").AddComponent<InputSystem>();
                                return true;
                              }},
                             {"Level", [=, this](engine::Engine& en) {
                                auto& floor = en.CreateObject("Floor");
                                floor.transform().Position(Vec3(0.0f, -0.1f, 40.0f));
                                floor.AddComponent<engine::BoxCollider>().Size(Vec3(30.0f, 0.2f, 120.0f));
                                auto& go = en.CreateObject("LevelController");
                                level = &go.AddComponent<LevelController>();
                                level->_weapon = weapon;
                                auto& cam = en.CreateObject("RunCamera");
                                level->_camera = &cam.AddComponent<engine::VirtualCamera>();
                                cam.AddComponent<engine::CameraNoise>();
                                level->_highCamera =
                                    &en.CreateObject("HighCamera").AddComponent<engine::VirtualCamera>();
                                return true;
                              }}});
    ASSERT_TRUE(e.Scenes().LoadScene(0));
    ASSERT_NE(SLS::Data(), nullptr);
    e.Scenes().LoadSceneAsync(1);
    for (int i = 0; i < 10 && !(LevelController::Instance() && LevelController::Instance()->Stick()); ++i) Frame();
    ASSERT_NE(LevelController::Instance(), nullptr);
    ASSERT_NE(level->Player(), nullptr);
    ASSERT_NE(level->Stick(), nullptr);
    Frame();
    player = level->Player();
    stick = level->Stick();
    joint = stick->GetComponent<engine::HingeJoint>();
    ASSERT_NE(joint, nullptr);
  }

  // Cuts run in the background as in the shipped game; each frame waits for the worker, so a cut asked
  // for in one frame is taken up in the next however busy the machine is.
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      e.RunFrames(1, kFrame);
      e.GetSystem<engine::Slicer>().WaitIdle();
    }
  }

  // One frame with the finger moved by `drag` pixels, as the touch input reports it.
  void DragFrame(engine::Vec2 drag) {
    input->OnDragAction.Invoke(drag);
    Frame();
  }
  void Drag(engine::Vec2 drag, int frames) {
    for (int i = 0; i < frames; ++i) DragFrame(drag);
  }

  // Where the weapon stands seen from the hero, in the ground plane: the angle in degrees from the
  // hero's facing (positive to his right) and the distance.
  float BearingFromHero() const {
    const Vec3 d = stick->transform().Position() - player->transform().Position();
    const Vec3 forward = player->transform().Forward();
    const Vec3 right = player->transform().Right();
    return glm::degrees(std::atan2(glm::dot(d, right), glm::dot(d, forward)));
  }
  float GroundDistanceFromHero() const {
    Vec3 d = stick->transform().Position() - player->transform().Position();
    d.y = 0.0f;
    return glm::length(d);
  }

  engine::Engine e;
  std::shared_ptr<engine::ContentLibrary> library;
  InputSystem* input = nullptr;
  LevelController* level = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* stick = nullptr;
  engine::HingeJoint* joint = nullptr;
};

}  // namespace herocontent_test
