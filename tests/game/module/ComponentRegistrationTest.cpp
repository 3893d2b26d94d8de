// Content written by designers reaches the engine's components through the registrations made at
// start-up: each field lands on the component, through its accessors where it has them.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/GameModule.h"

namespace {

// Each test parses a small JSON template, instantiates it in a real engine and reads the values
// back from the live components. The fixture installs the game module first, then builds a content
// library on that engine's component registry and layer table. Valid content goes through Make,
// which turns any reported problem into a test failure, while the refusal test calls the library
// directly.
class ComponentRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::Install(engine);
    library = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content",
                                                       engine.GetSystem<engine::ComponentRegistry>(), engine.Layers());
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the layer
    // table.
    ASSERT_TRUE(library->LoadLayerTable(engine.Layers()));
  }

  // Takes one root object with its components and children. Problems are added as failures with
  // their own text, so a mistyped field shows its cause and not just a null template.
  engine::GameObject& Make(const std::string& json) {
    auto tmpl = library->ParseTemplate("test.json", json);
    for (auto& p : library->Problems()) ADD_FAILURE() << p.ToString();
    EXPECT_NE(tmpl, nullptr);
    return engine.Instantiate(*tmpl);
  }

  // Declared before the library, so it is destroyed after it: the library is built from this
  // engine's registry and layers.
  engine::Engine engine;
  std::shared_ptr<engine::ContentLibrary> library;
};

TEST_F(ComponentRegistrationTest, PhysicsFieldsReachTheBodyAndJoint) {
  auto& go = Make(R"({"name": "Weapon", "components": [
      {"type": "Rigidbody", "mass": 2.5, "useGravity": false, "freezeRotation": [1, 0, 1]},
      {"type": "BoxCollider", "size": [1, 2, 3], "isTrigger": true},
      {"type": "HingeJoint", "axis": [0, 1, 0], "useLimits": true, "limits": [-30, 60],
       "useSpring": true, "spring": [10, 1, 15]}]})");
  auto* body = go.GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->Mass(), 2.5f);
  EXPECT_FALSE(body->UseGravity());
  // The numbers in freezeRotation are read as flags per axis: [1, 0, 1] freezes x and leaves y
  // free.
  EXPECT_TRUE(body->FrozenRotation().x);
  EXPECT_FALSE(body->FrozenRotation().y);
  auto* box = go.GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Size(), engine::Vec3(1, 2, 3));
  EXPECT_TRUE(box->IsTrigger());
  auto* hinge = go.GetComponent<engine::HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_TRUE(hinge->UseLimits());
  EXPECT_FLOAT_EQ(hinge->Limits().min, -30.0f);
  EXPECT_FLOAT_EQ(hinge->Limits().max, 60.0f);
  // The target angle is the third number of the spring array, so [10, 1, 15] gives 15.
  EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, 15.0f);
}

TEST_F(ComponentRegistrationTest, UiAndCameraFieldsGoThroughTheirSetters) {
  // The follow path starts with the root's own name, "Canvas/Panel", whereas Find below looks up
  // "Panel" from the root's transform.
  auto& go = Make(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [200, 80],
         "anchoredPosition": [120, -60]},
        {"type": "FadeGroup", "alpha": 7},
        {"type": "Label", "text": "<b>x2</b>", "fontSizeMin": 20, "fontSizeMax": 40}]},
      {"name": "Cam", "components": [{"type": "VirtualCamera", "priority": 11, "follow": "Canvas/Panel"}]}]})");
  auto* panel = go.transform().Find("Panel");
  ASSERT_NE(panel, nullptr);
  auto* rect = panel->gameObject().GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->SizeDelta(), engine::Vec2(200, 80));
  EXPECT_NEAR(rect->AnchoredPosition().x, 120.0f, 1e-3f);
  EXPECT_NEAR(rect->AnchoredPosition().y, -60.0f, 1e-3f);
  // The setter's clamp holds for content too.
  EXPECT_FLOAT_EQ(panel->gameObject().GetComponent<engine::FadeGroup>()->Alpha(), 1.0f);
  // The markup tags stay in the text as written.
  EXPECT_EQ(panel->gameObject().GetComponent<engine::Label>()->Text(), "<b>x2</b>");
  auto* cam = go.transform().Find("Cam")->gameObject().GetComponent<engine::VirtualCamera>();
  EXPECT_EQ(cam->Priority(), 11);
  // Comparing addresses proves the path was resolved to the instantiated panel itself.
  EXPECT_EQ(cam->Follow(), &panel->gameObject());
}

TEST_F(ComponentRegistrationTest, WrongKindOfValueIsRefusedWithItsField) {
  // Make is bypassed here because it would report the expected problem as a failure.
  auto tmpl =
      library->ParseTemplate("bad.json", R"({"name": "X", "components": [{"type": "Rigidbody", "mass": "heavy"}]})");
  EXPECT_EQ(tmpl, nullptr);
  // Stops the test when the list is empty, since front() below needs an element.
  ASSERT_FALSE(library->Problems().empty());
  EXPECT_NE(library->Problems().front().ToString().find("mass"), std::string::npos);
}

}  // namespace
