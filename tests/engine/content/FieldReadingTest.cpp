/*
 * Reads valid content into live components and checks the values that arrive. Each test passes
 * JSON through the fixture's Make, which parses it as a template and instantiates it, then
 * inspects the resulting object and its Tuning component. Between them the tests cover explicit
 * values, omitted fields, unusual but accepted spellings, references, and the moment at which
 * values are set relative to Awake.
 */
#include <gtest/gtest.h>

#include "LoaderFixture.h"

namespace content_test {
namespace {

using engine::GameObject;

class FieldReadingTest : public LoaderFixture {};

TEST_F(FieldReadingTest, EveryFieldKindReachesTheNewComponent) {
  // Has to exist before Make runs, because a template named by a field is loaded while the text is
  // parsed, and a missing one is a problem.
  folder.Write("templates/Coin.json", R"({"name": "Coin"})");
  GameObject& go = Make(R"({
    "name": "Root", "layer": "Enemy", "tag": "Finish", "active": true,
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [{"type": "Tuning",
      "Flag": true, "Count": -7, "Speed": 12.5, "Label": "hello", "Mode": "Fly",
      "Size": [3, 4], "Offset": [1, 2, 3], "Weights": [1, 2, 3, 4], "Tint": "#FF000080",
      "Icon": "coin_icon", "_triggerMask": ["Player", "Enemy"],
      "Target": "Root/Child", "MarkerRef": "Root/Child", "Spawn": "Coin",
      "Steps": [0.5, 1], "Points": ["Root", "Root/Child", null], "Waves": ["Coin", null],
      "_private": true}],
    "children": [{"name": "Child", "components": [{"type": "Marker"}]}]
  })");
  auto* t = go.GetComponent<Tuning>();
  ASSERT_NE(t, nullptr);
  GameObject* child = &go.transform().GetChild(0)->gameObject();
  // The name "Enemy" is turned into its number by the layer table that the fixture loaded;
  // "Player" is 8 there.
  EXPECT_EQ(go.Layer(), 9);
  EXPECT_EQ(go.Tag(), "Finish");
  EXPECT_EQ(go.transform().LocalPosition(), engine::Vec3(1, 2, 3));
  EXPECT_NEAR(go.transform().LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(go.transform().LocalScale(), engine::Vec3(2, 2, 2));
  EXPECT_TRUE(t->Flag);
  EXPECT_EQ(t->Count, -7);
  EXPECT_FLOAT_EQ(t->Speed, 12.5f);
  EXPECT_EQ(t->Label, "hello");
  EXPECT_EQ(t->Mode_, Mode::Fly);
  EXPECT_EQ(t->Size, engine::Vec2(3, 4));
  EXPECT_EQ(t->Offset, engine::Vec3(1, 2, 3));
  EXPECT_EQ(t->Weights, engine::Vec4(1, 2, 3, 4));
  EXPECT_FLOAT_EQ(t->Tint.r, 1.0f);
  EXPECT_FLOAT_EQ(t->Tint.g, 0.0f);
  // The eight hex digits are red, green, blue, alpha: FF gives 1.0, 00 gives 0.0, and 80 is 128 of
  // 255, about 0.502.
  EXPECT_NEAR(t->Tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(t->Icon, "coin_icon");
  // A mask sets one bit per layer: layers 8 and 9 give 256 + 512 = 768.
  EXPECT_EQ(t->_triggerMask, (1u << 8) | (1u << 9));
  // The child is written after the components in the JSON, so a reference may point to an object
  // that appears later in the file.
  EXPECT_EQ(t->Target.Get(), child);
  EXPECT_EQ(t->MarkerRef.Get(), child->GetComponent<Marker>());
  ASSERT_NE(t->Spawn, nullptr);
  EXPECT_EQ(t->Spawn->Name(), "Coin");
  EXPECT_EQ(t->Steps, (std::vector<float>{0.5f, 1.0f}));
  ASSERT_EQ(t->Points.size(), 3u);
  EXPECT_EQ(t->Points[0].Get(), &go);
  EXPECT_EQ(t->Points[1].Get(), child);
  // A null entry keeps its place in the list as an empty reference, so the size stays 3 and later
  // indices do not shift.
  EXPECT_EQ(t->Points[2].Get(), nullptr);
  ASSERT_EQ(t->Waves.size(), 2u);
  EXPECT_EQ(t->Waves[0], t->Spawn);  // one template, loaded once
  EXPECT_EQ(t->Waves[1], nullptr);
  EXPECT_TRUE(t->PrivateSwitch());
}

TEST_F(FieldReadingTest, FieldsLeftOutKeepTheirConstructionDefaults) {
  GameObject& go = Make(R"({"name": "Root", "components": [{"type": "Tuning", "Count": 9}]})");
  auto* t = go.GetComponent<Tuning>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Count, 9);
  EXPECT_FLOAT_EQ(t->Speed, 1.5f);
  EXPECT_EQ(t->Mode_, Mode::Run);
  EXPECT_EQ(t->Label, "none");
  EXPECT_EQ(go.Tag(), "Untagged");
  EXPECT_EQ(go.Layer(), 0);
}

struct AcceptedCase {
  const char* what;
  // Spliced in after the type key, so it needs at least one field and no trailing comma.
  const char* json;  // the component's fields
  std::function<bool(const Tuning&)> holds;
};

class AcceptedValueTest : public LoaderFixture, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedValueTest, Reads) {
  GameObject& go =
      Make(std::string(R"({"name": "Root", "components": [{"type": "Tuning", )") + GetParam().json + "}]}");
  auto* t = go.GetComponent<Tuning>();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(GetParam().holds(*t)) << GetParam().what;
}

// These values sit on the accepted side of a limit or use a second spelling. -2147483648 is the
// smallest 32-bit int, 4.0 counts as whole, and Speed 100 equals the range's maximum. Mode 5
// stands for Fly, so numbers are the enum's own values, not positions in the list of names. Three
// colour numbers leave alpha at 1.
INSTANTIATE_TEST_SUITE_P(
    Values, AcceptedValueTest,
    ::testing::Values(
        AcceptedCase{"enum by number", R"("Mode": 5)", [](const Tuning& t) { return t.Mode_ == Mode::Fly; }},
        AcceptedCase{"int limits", R"("Count": -2147483648)", [](const Tuning& t) { return t.Count == INT32_MIN; }},
        AcceptedCase{"whole float as int", R"("Count": 4.0)", [](const Tuning& t) { return t.Count == 4; }},
        AcceptedCase{"range ends are inside", R"("Speed": 100)", [](const Tuning& t) { return t.Speed == 100.0f; }},
        AcceptedCase{"colour from three numbers", R"("Tint": [0, 0.5, 1])",
                     [](const Tuning& t) { return t.Tint == engine::Color(0, 0.5f, 1, 1); }},
        AcceptedCase{"empty layer mask", R"("_triggerMask": [])", [](const Tuning& t) { return t._triggerMask == 0; }},
        AcceptedCase{"null reference", R"("Target": null)", [](const Tuning& t) { return !t.Target; }},
        AcceptedCase{"disabled component", R"("enabled": false)", [](const Tuning& t) { return !t.Enabled(); }}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return n;
    });

TEST_F(FieldReadingTest, ComponentReferenceAcceptsADerivedType) {
  GameObject& go = Make(R"({"name": "Root", "components": [{"type": "Tuning", "MarkerRef": "Root"},
                                                           {"type": "Special", "Level": 4}]})");
  auto* t = go.GetComponent<Tuning>();
  ASSERT_NE(t, nullptr);
  // The path names an object, and the component is picked by type: Special satisfies a Marker
  // reference even though it is listed after Tuning.
  EXPECT_EQ(t->MarkerRef.Get(), go.GetComponent<Special>());
}

TEST_F(FieldReadingTest, AwakeSeesTheContentValues) {
  GameObject& go = Make(R"({"name": "Root", "components": [{"type": "Tuning", "Speed": 42, "Target": "Root/B"}],
                            "children": [{"name": "B"}]})");
  auto* t = go.GetComponent<Tuning>();
  ASSERT_NE(t, nullptr);
  // Both members are recorded during Awake, so this shows that plain values and references are in
  // place before Awake runs, not patched in afterwards.
  EXPECT_FLOAT_EQ(t->speedAtAwake, 42.0f);
  EXPECT_TRUE(t->targetSetAtAwake);
}

}  // namespace
}  // namespace content_test
