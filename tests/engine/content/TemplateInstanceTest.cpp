/*
 * Checks that object and component references, written in JSON as slash-separated paths, end up
 * pointing into the right live copy once a template or scene is instantiated. The tests write
 * files into the fixture's folder or hand JSON text straight to the library, instantiate the
 * template they get back, and compare raw pointers in the engine. A file named by another has to
 * be written before the parse or load that needs it. A refused file gives a null template and
 * leaves its reasons in the library's problem list, which the assertions print or compare.
 * ExpectRefersIntoItself is the shared check for copies of kEnemy, whether placed directly or
 * through variants.
 */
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

// A copy of kEnemy whose brain points at its own hand, its own marker and itself.
void ExpectRefersIntoItself(GameObject& copy) {
  // kEnemy has its Tuning on the root object, so it is looked up on the copy itself and not on a
  // child.
  auto* brain = copy.GetComponent<Tuning>();
  ASSERT_NE(brain, nullptr);
  // Find takes a path below the copy, so the root's name is left out: "Enemy/Body" in the JSON is
  // "Body" here. That lets the same check serve copies placed under other names, such as "Left".
  GameObject* body = &copy.transform().Find("Body")->gameObject();
  EXPECT_EQ(brain->Target.Get(), &copy.transform().Find("Body/Hand")->gameObject());
  EXPECT_EQ(brain->MarkerRef.Get(), body->GetComponent<Marker>());
  // The size is asserted because the next lines index the vector. A failed ASSERT returns only
  // from this helper, so the calling test carries on after it.
  ASSERT_EQ(brain->Points.size(), 2u);
  EXPECT_EQ(brain->Points[0].Get(), &copy);
  EXPECT_EQ(brain->Points[1].Get(), body);
}

TEST_F(TemplateInstanceTest, EachCopyRefersIntoItself) {
  tmpl = library->ParseTemplate("Enemy.json", kEnemy);
  ASSERT_NE(tmpl, nullptr) << AllProblems();
  // Both copies come from one parsed template, so a reference resolved once and shared between
  // copies would fail the check for at least one of them.
  GameObject& a = engine.Instantiate(*tmpl);
  GameObject& b = engine.Instantiate(*tmpl);
  for (GameObject* copy : {&a, &b}) {
    ExpectRefersIntoItself(*copy);
  }
  EXPECT_NE(a.GetComponent<Tuning>()->Target.Get(), b.GetComponent<Tuning>()->Target.Get());
  // Destroying one copy leaves the other's references intact and the first's empty.
  auto* aBrain = a.GetComponent<Tuning>();
  // The Ref is taken while the component is alive, because the raw pointer can't be asked
  // afterwards whether its target still exists.
  engine::Ref<Tuning> aRef(aBrain);
  engine.Destroy(a);
  // The reference is checked after a full frame, so the test does not require Destroy to empty it
  // at once.
  engine.Tick(1.0f / 60.0f);
  EXPECT_FALSE(aRef);
  EXPECT_TRUE(b.GetComponent<Tuning>()->Target);
}

TEST_F(TemplateInstanceTest, PlacedCopiesInASceneReferToThemselvesAndCanBeReferredTo) {
  // The scene below names "Enemy", so the template file must be in the folder before ParseScene
  // runs.
  folder.Write("templates/Enemy.json", kEnemy);
  // Paths in a scene start from the name given to the placed copy: Director writes
  // "Left/Body/Hand", while the template's own "Enemy/Body/Hand" must still resolve inside a copy
  // that is now called Left.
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
  // The scene gives the layer by name; 9 is the number that WriteLayers pairs with "Enemy".
  EXPECT_EQ(left->Layer(), 9);
  EXPECT_EQ(left->transform().Position(), engine::Vec3(-2, 0, 0));
  EXPECT_EQ(left->GetComponent<Tuning>()->Target.Get(), &left->transform().Find("Body/Hand")->gameObject());
  auto* d = director->GetComponent<Tuning>();
  ASSERT_EQ(d->Points.size(), 2u);
  // The same hand is reached from two sides: by Director's scene path from outside, and by the
  // copy's own template path from inside.
  EXPECT_EQ(d->Points[0].Get(), left->GetComponent<Tuning>()->Target.Get());
  // Right is inactive and is reached through Director's reference, so the test needs no lookup by
  // name for it. The null check guards the dereferences that follow.
  ASSERT_NE(d->Points[1].Get(), nullptr);
  EXPECT_EQ(d->Points[1]->Name(), "Right");
  EXPECT_FALSE(d->Points[1]->ActiveSelf());
  auto* rightBrain = d->Points[1]->GetComponent<Tuning>();
  ASSERT_NE(rightBrain, nullptr);
  EXPECT_EQ(rightBrain->Target.Get(), &d->Points[1]->transform().Find("Body/Hand")->gameObject());
}

// The two files depend on each other in different ways: A names B as the value of its Spawn field,
// while B places A as a child. Both kinds of dependency must count when a cycle is looked for.
TEST_F(TemplateInstanceTest, TemplatesReferringToEachOtherInACycleAreRefused) {
  folder.Write("templates/A.json", R"({"name": "A", "components": [{"type": "Tuning", "Spawn": "B"}]})");
  folder.Write("templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})");
  // A is loaded first, which is why the expected message walks the cycle from A: A -> B -> A.
  EXPECT_EQ(library->LoadTemplate("A"), nullptr);
  EXPECT_EQ(library->LoadTemplate("B"), nullptr);
  bool cycle = false;
  // The whole list is searched because other problems may be recorded beside the cycle, and their
  // order is not part of the test.
  for (auto& p : library->Problems()) {
    cycle = cycle || p.ToString() == "templates/A.json: -: -: templates refer to each other in a cycle: A -> B -> A";
  }
  EXPECT_TRUE(cycle) << AllProblems();
}

TEST_F(TemplateInstanceTest, AVariantPlacesAnotherTemplateAsItsRoot) {
  folder.Write("templates/Enemy.json", kEnemy);
  // The root object itself has a "template" key, so the variant adds no object above the enemy:
  // its name and scale land on the enemy's own root.
  folder.Write("templates/BigEnemy.json", R"({"template": "Enemy", "name": "BigEnemy",
                                              "transform": {"scale": [2, 2, 2]}})");
  engine::TemplatePtr big = library->LoadTemplate("BigEnemy");
  ASSERT_NE(big, nullptr) << AllProblems();
  GameObject& go = engine.Instantiate(*big);
  EXPECT_EQ(go.Name(), "BigEnemy");
  EXPECT_EQ(go.transform().LocalScale(), engine::Vec3(2, 2, 2));
  // The inner template's path still begins with "Enemy", yet it must resolve although the root is
  // now named BigEnemy.
  EXPECT_EQ(go.GetComponent<Tuning>()->Target.Get(), &go.transform().Find("Body/Hand")->gameObject());
}

// A variant placed somewhere (in a scene, inside another template, or by a variant of it) keeps the
// references of the template it places pointing into each copy.
TEST_F(TemplateInstanceTest, APlacedVariantKeepsItsInnerTemplatesReferencesInsideEachCopy) {
  folder.Write("templates/Enemy.json", kEnemy);
  folder.Write("templates/BigEnemy.json", R"({"template": "Enemy", "name": "BigEnemy",
                                              "transform": {"scale": [2, 2, 2]}})");
  // HugeEnemy places BigEnemy, which places Enemy, so the references pass through two variants
  // before they reach a scene.
  folder.Write("templates/HugeEnemy.json", R"({"template": "BigEnemy", "name": "HugeEnemy"})");
  // Squad adds one more level: its child B goes through HugeEnemy and BigEnemy to Enemy, the
  // deepest nesting tested here.
  folder.Write("templates/Squad.json", R"({"name": "Squad", "children": [{"template": "BigEnemy", "name": "A"},
                                                                        {"template": "HugeEnemy", "name": "B"}]})");
  tmpl = library->ParseScene("Level.json", R"({"objects": [
    {"template": "BigEnemy", "name": "Left"},
    {"template": "BigEnemy", "name": "Right"},
    {"template": "HugeEnemy", "name": "Huge"},
    {"template": "Squad", "name": "Squad"},
    {"name": "Director", "components": [{"type": "Tuning", "Points": ["Left/Body/Hand", "Squad/B/Body"]}]}
  ]})");
  ASSERT_NE(tmpl, nullptr) << AllProblems();
  engine::ContentLibrary::InstantiateScene(engine, *tmpl);
  GameObject* squad = engine.Find("Squad");
  // Squad is dereferenced while the list below is built, so it has to be checked before that and
  // not in the loop.
  ASSERT_NE(squad, nullptr);
  std::vector<std::pair<std::string, GameObject*>> copies = {{"Left", engine.Find("Left")},
                                                             {"Right", engine.Find("Right")},
                                                             {"Huge", engine.Find("Huge")},
                                                             {"Squad/A", &squad->transform().Find("A")->gameObject()},
                                                             {"Squad/B", &squad->transform().Find("B")->gameObject()}};
  for (const auto& [name, copy] : copies) {
    SCOPED_TRACE(name);
    ASSERT_NE(copy, nullptr);
    ExpectRefersIntoItself(*copy);
    // HugeEnemy sets no transform of its own, so Huge and Squad/B show that the scale from
    // BigEnemy carries through, and is applied once however many levels lie between.
    EXPECT_EQ(copy->transform().LocalScale(), engine::Vec3(2, 2, 2));
  }
  auto* d = engine.Find("Director")->GetComponent<Tuning>();
  ASSERT_EQ(d->Points.size(), 2u);
  EXPECT_EQ(d->Points[0].Get(), engine.Find("Left")->GetComponent<Tuning>()->Target.Get());
  // A scene path may go down into a template nested in another one: B is a child of Squad, and
  // Body comes from Enemy.
  EXPECT_EQ(d->Points[1].Get(), &squad->transform().Find("B/Body")->gameObject());
}

TEST_F(TemplateInstanceTest, APlacedCopyOverridesFieldsOfItsRootComponentsAndOnlyItsOwn) {
  folder.Write("templates/Enemy.json", kEnemy);
  // Overrides are keyed by component type and then by field. Label is left out here so that the
  // test can see an unnamed field keep its value.
  folder.Write("templates/FastEnemy.json", R"({"template": "Enemy", "name": "FastEnemy",
                                               "overrides": {"Tuning": {"Speed": 4, "Count": 7}}})");
  tmpl = library->ParseScene("Level.json", R"({"objects": [
    {"template": "Enemy", "name": "Near", "overrides": {"Tuning": {"Speed": 9.5, "Label": "near"}}},
    {"template": "Enemy", "name": "Plain"}
  ]})");
  ASSERT_NE(tmpl, nullptr) << AllProblems();
  engine::ContentLibrary::InstantiateScene(engine, *tmpl);
  // Each call finds the object by name again, so the lambda holds no pointer between checks.
  auto tuning = [&](const char* name) { return engine.Find(name)->GetComponent<Tuning>(); };
  EXPECT_FLOAT_EQ(tuning("Near")->Speed, 9.5f);
  EXPECT_EQ(tuning("Near")->Label, "near");
  // The copy's own references still point into it.
  EXPECT_EQ(tuning("Near")->Target.Get(), &engine.Find("Near")->transform().Find("Body/Hand")->gameObject());
  // kEnemy sets neither Speed nor Label, so 1.5 and "none" are the defaults of the Tuning class.
  // Seeing them here shows that Near's overrides did not reach its sibling.
  EXPECT_FLOAT_EQ(tuning("Plain")->Speed, 1.5f);
  EXPECT_EQ(tuning("Plain")->Label, "none");
  // A variant (a template whose root places another) overrides the same way.
  engine::TemplatePtr fast = library->LoadTemplate("FastEnemy");
  ASSERT_NE(fast, nullptr) << AllProblems();
  Tuning* faster = engine.Instantiate(*fast).GetComponent<Tuning>();
  EXPECT_FLOAT_EQ(faster->Speed, 4.0f);
  EXPECT_EQ(faster->Count, 7);
  EXPECT_EQ(faster->Label, "none");
  // The template itself is unchanged.
  GameObject& fresh = engine.Instantiate(*library->LoadTemplate("Enemy"));
  EXPECT_FLOAT_EQ(fresh.GetComponent<Tuning>()->Speed, 1.5f);
}

// One bad override refuses the whole scene, and the first problem recorded must name the file, the
// object and the key at fault.
TEST_F(TemplateInstanceTest, BadOverridesRefuseTheFileAndNameWhatIsWrong) {
  folder.Write("templates/Enemy.json", kEnemy);
  // Each pair holds the raw JSON for "overrides" and the exact first problem. Marker is refused
  // because kEnemy has it on Body and not on the root. The "type" key is treated as one more field
  // name, so an override can't change what a component is. Speed 101 breaks the range given in
  // Tuning::Register.
  for (const auto& [overrides, expected] : std::vector<std::pair<std::string, std::string>>{
           {R"(3)", "Level.json: E: overrides: needs an object of component types and their fields, not a number"},
           {R"({"Marker": {}})",
            "Level.json: E: overrides.Marker: template 'Enemy' has no Marker component on its root (it has Tuning)"},
           {R"({"Tuning": 2})",
            "Level.json: E: overrides.Tuning: needs an object of fields and their values, not a "
            "number"},
           {R"({"Tuning": {"Sped": 2}})", "Level.json: E: Tuning.Sped: unknown field of Tuning"},
           {R"({"Tuning": {"Speed": 101}})", "Level.json: E: Tuning.Speed: 101 is outside the range 0.0 to 100.0"},
           {R"({"Tuning": {"type": "Marker"}})", "Level.json: E: Tuning.type: unknown field of Tuning"},
       }) {
    SCOPED_TRACE(overrides);
    // The library is shared by all the rounds, and front() below must be this round's problem and
    // not one left by an earlier round.
    library->ClearProblems();
    // The override text is spliced in without quotes, so it can be any JSON value: the first round
    // parses "overrides": 3.
    EXPECT_EQ(library->ParseScene(
                  "Level.json", R"({"objects": [{"template": "Enemy", "name": "E", "overrides": )" + overrides + "}]}"),
              nullptr);
    // Asserted because calling front() on an empty list is undefined behaviour.
    ASSERT_FALSE(library->Problems().empty());
    EXPECT_EQ(library->Problems().front().ToString(), expected) << AllProblems();
  }
}

}  // namespace
}  // namespace content_test
