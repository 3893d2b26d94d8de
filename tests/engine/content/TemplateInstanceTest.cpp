#include <gtest/gtest.h>

#include "LoaderFixture.h"

namespace content_test {
namespace {

using engine::GameObject;

class TemplateInstanceTest : public LoaderFixture {};

// An enemy whose brain points at its own hand and its own marker.
constexpr const char* kEnemy = R"({
  "name": "Enemy",
  "components": [{"type": "Tuning", "Target": "Enemy/Body/Hand", "MarkerRef": "Enemy/Body",
                  "Points": ["Enemy", "Enemy/Body"]}],
  "children": [{"name": "Body", "components": [{"type": "Marker"}],
                "children": [{"name": "Hand"}]}]
})";

TEST_F(TemplateInstanceTest, EachCopyRefersIntoItself) {
  tmpl = library->ParseTemplate("Enemy.json", kEnemy);
  ASSERT_NE(tmpl, nullptr) << AllProblems();
  GameObject& a = engine.Instantiate(*tmpl);
  GameObject& b = engine.Instantiate(*tmpl);
  for (GameObject* copy : {&a, &b}) {
    auto* brain = copy->GetComponent<Tuning>();
    ASSERT_NE(brain, nullptr);
    GameObject* body = &copy->transform().Find("Body")->gameObject();
    EXPECT_EQ(brain->Target.Get(), &copy->transform().Find("Body/Hand")->gameObject());
    EXPECT_EQ(brain->MarkerRef.Get(), body->GetComponent<Marker>());
    ASSERT_EQ(brain->Points.size(), 2u);
    EXPECT_EQ(brain->Points[0].Get(), copy);
    EXPECT_EQ(brain->Points[1].Get(), body);
  }
  EXPECT_NE(a.GetComponent<Tuning>()->Target.Get(), b.GetComponent<Tuning>()->Target.Get());
  // Destroying one copy leaves the other's references intact and the first's empty.
  auto* aBrain = a.GetComponent<Tuning>();
  engine::Ref<Tuning> aRef(aBrain);
  engine.Destroy(a);
  engine.Tick(1.0f / 60.0f);
  EXPECT_FALSE(aRef);
  EXPECT_TRUE(b.GetComponent<Tuning>()->Target);
}

TEST_F(TemplateInstanceTest, PlacedCopiesInASceneReferToThemselvesAndCanBeReferredTo) {
  folder.Write("templates/Enemy.json", kEnemy);
  tmpl = library->ParseScene("Level.json", R"({"objects": [
    {"template": "Enemy", "name": "Left", "layer": "Enemy", "transform": {"position": [-2, 0, 0]}},
    {"template": "Enemy", "name": "Right", "active": false},
    {"name": "Director", "components": [{"type": "Tuning", "Points": ["Left/Body/Hand", "Right"]}]}
  ]})");
  ASSERT_NE(tmpl, nullptr) << AllProblems();
  engine::ContentLibrary::InstantiateScene(engine, *tmpl);
  GameObject* left = engine.Find("Left");
  GameObject* director = engine.Find("Director");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(left->transform().Parent(), nullptr);
  EXPECT_EQ(left->Layer(), 9);
  EXPECT_EQ(left->transform().Position(), engine::Vec3(-2, 0, 0));
  EXPECT_EQ(left->GetComponent<Tuning>()->Target.Get(), &left->transform().Find("Body/Hand")->gameObject());
  auto* d = director->GetComponent<Tuning>();
  ASSERT_EQ(d->Points.size(), 2u);
  EXPECT_EQ(d->Points[0].Get(), left->GetComponent<Tuning>()->Target.Get());
  ASSERT_NE(d->Points[1].Get(), nullptr);
  EXPECT_EQ(d->Points[1]->Name(), "Right");
  EXPECT_FALSE(d->Points[1]->ActiveSelf());
  auto* rightBrain = d->Points[1]->GetComponent<Tuning>();
  ASSERT_NE(rightBrain, nullptr);
  EXPECT_EQ(rightBrain->Target.Get(), &d->Points[1]->transform().Find("Body/Hand")->gameObject());
}

TEST_F(TemplateInstanceTest, TemplatesReferringToEachOtherInACycleAreRefused) {
  folder.Write("templates/A.json", R"({"name": "A", "components": [{"type": "Tuning", "Spawn": "B"}]})");
  folder.Write("templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})");
  EXPECT_EQ(library->LoadTemplate("A"), nullptr);
  EXPECT_EQ(library->LoadTemplate("B"), nullptr);
  bool cycle = false;
  for (auto& p : library->Problems()) {
    cycle = cycle || p.ToString() == "templates/A.json: -: -: templates refer to each other in a cycle: A -> B -> A";
  }
  EXPECT_TRUE(cycle) << AllProblems();
}

TEST_F(TemplateInstanceTest, AVariantPlacesAnotherTemplateAsItsRoot) {
  folder.Write("templates/Enemy.json", kEnemy);
  folder.Write("templates/BigEnemy.json", R"({"template": "Enemy", "name": "BigEnemy",
                                              "transform": {"scale": [2, 2, 2]}})");
  engine::TemplatePtr big = library->LoadTemplate("BigEnemy");
  ASSERT_NE(big, nullptr) << AllProblems();
  GameObject& go = engine.Instantiate(*big);
  EXPECT_EQ(go.Name(), "BigEnemy");
  EXPECT_EQ(go.transform().LocalScale(), engine::Vec3(2, 2, 2));
  EXPECT_EQ(go.GetComponent<Tuning>()->Target.Get(), &go.transform().Find("Body/Hand")->gameObject());
}

}  // namespace
}  // namespace content_test
