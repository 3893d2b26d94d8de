/*
 * Builds one template from JSON text, instantiates it and checks that the animation and render
 * components hold the values written there. The library is constructed on the engine's registry,
 * which the two Register calls fill, so registration comes before parsing. The checks then go
 * component by component over the same hero, and one step destroys a child part, so the order of
 * the later checks matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ArmRig.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"

namespace {

// The animation and render types read from a template file as content writes them.
TEST(ContentTypes, AnimationAndRenderComponentsReadTheirFields) {
  engine::Engine e;
  auto& registry = e.GetSystem<engine::ComponentRegistry>();
  engine::RegisterAnimComponents(registry);
  engine::RegisterRenderComponents(registry);
  engine::ContentLibrary library(std::filesystem::temp_directory_path(), registry, e.Layers());
  const std::string text = R"({
    "name": "Hero",
    "components": [
      {"type": "Animator", "Bools": ["Run"], "Triggers": ["Punch", "Dance"]},
      {"type": "ClipPlayer", "Clips": ["Wave"], "ClipLengths": [0.75], "PlayAutomatically": false},
      {"type": "ArmRig", "Shoulder": "Hero/Arm", "Elbow": "Hero/Arm/Fore", "Hand": "Hero/Arm/Fore/Hand",
       "Target": "Hero/Target", "Weight": 0.5},
      {"type": "MeshRenderer", "Mesh": "stickman", "Color": [0.2, 0.4, 0.6, 1], "Bone": "Hero/Arm/Fore"},
      {"type": "LineRenderer", "Positions": [[0, 0, 0], [0, 1, 0]]}
    ],
    "children": [{"name": "Arm", "children": [{"name": "Fore", "children": [{"name": "Hand"}]}]},
                 {"name": "Target"}]
  })";
  // A refused template comes back as null, and the assertion below then prints the first recorded
  // problem, testing for an empty list before indexing it.
  auto tmpl = library.ParseTemplate("Hero.json", text);
  ASSERT_NE(tmpl, nullptr) << (library.Problems().empty() ? "" : library.Problems()[0].ToString());
  auto& hero = e.Instantiate(*tmpl);

  auto* anim = hero.GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->HasParameter("Run"));
  // "Dance" is the second name in Triggers, so this shows the list is read past its first entry.
  // No frame runs between setting and reading, so no update gets a chance to consume the trigger.
  anim->SetTrigger("Dance");
  EXPECT_TRUE(anim->IsTriggerSet("Dance"));

  auto* clips = hero.GetComponent<engine::ClipPlayer>();
  ASSERT_NE(clips, nullptr);
  EXPECT_EQ(clips->DefaultClip(), "Wave");
  EXPECT_FLOAT_EQ(clips->Clips().at(0).length, 0.75f);

  auto* rig = hero.GetComponent<engine::ArmRig>();
  ASSERT_NE(rig, nullptr);
  // Find takes a path relative to the hero, while the paths in the template begin with the root's
  // own name, "Hero/Arm/Fore/Hand".
  engine::Transform* handNode = hero.transform().Find("Arm/Fore/Hand");
  ASSERT_NE(handNode, nullptr);
  EXPECT_EQ(rig->hand.Get(), &handNode->gameObject());
  EXPECT_FLOAT_EQ(rig->weight, 0.5f);

  auto* mesh = hero.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Mesh(), "stickman");
  EXPECT_EQ(mesh->MaterialColor(), engine::Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(mesh->Bone(), &hero.transform().Find("Arm/Fore")->gameObject());
  EXPECT_TRUE(mesh->HasBone());
  // A part whose bone is gone draws nothing, rather than falling back to where it stands itself.
  e.Destroy(hero.transform().Find("Arm/Fore")->gameObject());
  // The bone is looked up again after a whole frame has followed the Destroy. Bone() is then null
  // while HasBone() stays true, which tells a lost bone from one that was not named.
  e.Tick(1.0f / 60.0f);
  EXPECT_EQ(mesh->Bone(), nullptr);
  EXPECT_TRUE(mesh->HasBone());

  auto* line = hero.GetComponent<engine::LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->PositionCount(), 2);
}

}  // namespace
