// Designers' values for the sword slicing reach its components, volumes named by the object carrying
// them as any component is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/slicer/SliceableCharacter.h"
#include "engine/slicer/SliceableObject.h"
#include "game/combat/SliceSword.h"
#include "game/combat/SlicingComponents.h"
#include "game/combat/SlicingObject.h"

namespace {

// Builds objects from JSON the way content is loaded, then checks the fields of the real
// components. The library is declared after the engine, so it is destroyed first, before the
// registry and layers it was built from.
class SlicingContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.GetLogger().SetConsole(false);
    // Component types are looked up by the names used in the JSON, so both sets are registered
    // before a template is parsed.
    auto& registry = e.GetSystem<engine::ComponentRegistry>();
    engine::RegisterPhysicsComponents(registry);
    RegisterSlicingComponents(registry);
    library = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content", registry, e.Layers());
  }

  engine::GameObject& Make(const std::string& json) {
    auto tmpl = library->ParseTemplate("test.json", json);
    // A reported problem fails the test with its own text even when a template was still produced,
    // so tests using Make also check that their JSON loads without complaint.
    for (auto& p : library->Problems()) ADD_FAILURE() << p.ToString();
    EXPECT_NE(tmpl, nullptr);
    return e.Instantiate(*tmpl);
  }

  engine::Engine e;
  std::shared_ptr<engine::ContentLibrary> library;
};

TEST_F(SlicingContentTest, SwordFieldsAndItsVolumeArriveInOrder) {
  // Both references use the same path, which starts at the root's own name, and point to a child
  // written later in the JSON. The field's type decides what arrives: the object itself for
  // swordDirectionT, its collider for collider.
  auto& go = Make(R"({"name": "Stick", "components": [
      {"type": "SliceSword", "isPlayerSword": true, "swordDirectionT": "Stick/Blade", "collider": "Stick/Blade",
       "cooldown": 0.3}],
      "children": [{"name": "Blade", "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
  auto* sword = go.GetComponent<SliceSword>();
  ASSERT_NE(sword, nullptr);
  engine::GameObject& blade = go.transform().Find("Blade")->gameObject();
  EXPECT_TRUE(sword->isPlayerSword);
  EXPECT_EQ(sword->swordDirectionT.Get(), &blade);
  EXPECT_EQ(sword->collider.Get(), blade.GetComponent<engine::BoxCollider>());
  EXPECT_FLOAT_EQ(sword->cooldown, 0.3f);
}

TEST_F(SlicingContentTest, CharacterVolumesAreTheFirstVolumeOfEachNamedObject) {
  auto& go = Make(R"({"name": "Dummy", "components": [
      {"type": "SlicingObject", "_rootObject": "Dummy", "_colliderWhereSliced": ["Dummy/Torso", "Dummy/Head", null]},
      {"type": "SliceableCharacter", "volumes": ["Dummy/Head"]},
      {"type": "SliceableObject"}],
      "children": [
        {"name": "Torso", "components": [{"type": "BoxCollider"}, {"type": "SphereCollider"}]},
        {"name": "Head", "components": [{"type": "SphereCollider"}]}]})");
  auto* slicing = go.GetComponent<SlicingObject>();
  ASSERT_NE(slicing, nullptr);
  engine::GameObject& torso = go.transform().Find("Torso")->gameObject();
  engine::GameObject& head = go.transform().Find("Head")->gameObject();
  EXPECT_EQ(slicing->_rootObject.Get(), &go);
  ASSERT_EQ(slicing->_colliderWhereSliced.size(), 3u);
  // Torso carries a box and then a sphere, and the path names only the object, so the first one
  // listed is taken.
  EXPECT_EQ(slicing->_colliderWhereSliced[0].Get(), torso.GetComponent<engine::BoxCollider>());
  EXPECT_EQ(slicing->_colliderWhereSliced[1].Get(), head.GetComponent<engine::SphereCollider>());
  // A null entry keeps its place as an empty reference instead of being dropped, which is why the
  // size above is 3.
  EXPECT_EQ(slicing->_colliderWhereSliced[2].Get(), nullptr);
  auto* character = go.GetComponent<engine::SliceableCharacter>();
  ASSERT_NE(character, nullptr);
  ASSERT_EQ(character->Volumes().size(), 1u);
  EXPECT_EQ(character->Volumes()[0].Get(), head.GetComponent<engine::SphereCollider>());
  EXPECT_NE(go.GetComponent<engine::SliceableObject>(), nullptr);
}

// Handle exists but has no collider. That is no content problem, since Make would have failed on
// one; the reference is just left empty.
TEST_F(SlicingContentTest, AnObjectWithoutAVolumeGivesNoneAndNothingBreaks) {
  auto& go = Make(R"({"name": "Stick", "components": [{"type": "SliceSword", "collider": "Stick/Handle"}],
      "children": [{"name": "Handle"}]})");
  auto* sword = go.GetComponent<SliceSword>();
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->collider.Get(), nullptr);
  // Switching the sword on and off must work with no collider set.
  sword->Activate();
  sword->Deactivate();
}

}  // namespace
