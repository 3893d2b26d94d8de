// Particle effects as content writes them: every setting group read into the effect, colour and size
// following their over-lifetime keys, and bad values refused with a message that names the field.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Content text goes through the library's template parser and the result is instantiated in a real
// engine, so the tests cover the way from JSON to a running effect. A refused template comes back
// null, with the reasons in the library's problem list.
class ParticleContentTest : public ::testing::Test {
 protected:
  // The registry must know the render components before the first Parse; the library has already
  // been built with the same registry by the time this body runs.
  ParticleContentTest() { engine::RegisterRenderComponents(registry); }

  // The template of one object carrying a ParticleSystem with `fields` (JSON members, comma first).
  engine::TemplatePtr Parse(const std::string& fields) {
    // The text is spliced in right after the type member, which is why it needs its leading comma:
    // , "shape": {"angle": 270} becomes a second member of the component object. The file name
    // given here is the one that opens each expected problem line.
    return library->ParseTemplate("fx.json",
                                  R"({"name": "Fx", "components": [{"type": "ParticleSystem")" + fields + "}]}");
  }

  std::string Problems() const {
    std::string s;
    for (const auto& p : library->Problems()) s += p.ToString() + "\n";
    return s;
  }

  engine::Engine e;
  engine::ComponentRegistry& registry = e.GetSystem<engine::ComponentRegistry>();
  std::shared_ptr<engine::ContentLibrary> library =
      std::make_shared<engine::ContentLibrary>(testing::TempDir(), registry, e.Layers());
};

TEST_F(ParticleContentTest, EveryGroupIsReadIntoTheEffect) {
  const engine::TemplatePtr t = Parse(R"(,
    "main": {"duration": 0.5, "looping": false, "startLifetime": [0.4, 0.8], "startSpeed": 3,
             "startSize": [0.1, 0.2], "startColor": "#FF800080", "maxParticles": 12, "gravityModifier": 1.5,
             "playOnAwake": false, "startColorPalette": ["#FF0000", "#0000FF"]},
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 7}, {"time": 0.25, "count": 3}]},
    "shape": {"angle": 45, "radius": 0.3},
    "colorOverLifetime": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": [1, 1, 1, 0]}],
    "sizeOverLifetime": [{"time": 0, "size": 1}, {"time": 1, "size": 0.5}])");
  ASSERT_NE(t, nullptr) << Problems();
  auto* ps = e.Instantiate(*t).GetComponent<engine::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  const engine::ParticleMainSettings& m = ps->Main();
  EXPECT_FLOAT_EQ(m.duration, 0.5f);
  EXPECT_FALSE(m.looping);
  EXPECT_FLOAT_EQ(m.startLifetime.min, 0.4f);
  EXPECT_FLOAT_EQ(m.startLifetime.max, 0.8f);
  EXPECT_TRUE(m.startSpeed.IsConstant());
  EXPECT_FLOAT_EQ(m.startSpeed.min, 3.0f);
  EXPECT_NEAR(m.startColor.r, 1.0f, 1e-6f);
  // Hex pairs are red, green, blue, alpha: #FF800080 gives 255, 128, 0, 128, so green and alpha
  // are 128 / 255, about 0.502.
  EXPECT_NEAR(m.startColor.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(m.startColor.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(m.maxParticles, 12);
  EXPECT_FLOAT_EQ(m.gravityModifier, 1.5f);
  EXPECT_FALSE(m.playOnAwake);
  EXPECT_FALSE(ps->IsPlaying());  // not played on awake
  ASSERT_EQ(ps->Emission().bursts.size(), 2u);
  EXPECT_EQ(ps->Emission().bursts[1].count, 3);
  EXPECT_FLOAT_EQ(ps->Shape().angle, 45.0f);
  EXPECT_FLOAT_EQ(ps->Shape().radius, 0.3f);

  ps->Play();
  EXPECT_EQ(ps->ParticleCount(), 7);  // the burst at 0 s
  // 20 frames are about 0.33 s: past the second burst at 0.25 s, short of the 0.4 s minimum
  // lifetime and inside the 0.5 s duration. So 7 + 3 = 10 are alive, under the cap of 12.
  e.RunFrames(20, kFrame);
  EXPECT_EQ(ps->ParticleCount(), 10);  // and the one at 0.25 s; none has died yet
  int red = 0, blue = 0;
  for (const engine::Particle& p : ps->Particles()) {
    red += p.startColor == engine::Color(1, 0, 0, 1) ? 1 : 0;
    blue += p.startColor == engine::Color(0, 0, 1, 1) ? 1 : 0;
  }
  EXPECT_EQ(red + blue, 10);  // each drawn from the palette, not the start colour
  // Both palette entries have to turn up among the ten; a draw that sticks to one entry would pass
  // the sum above but fail here.
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
}

TEST_F(ParticleContentTest, ColourAndSizeFollowTheirKeysThroughEachLife) {
  const engine::TemplatePtr t = Parse(R"(,
    "main": {"startLifetime": 1, "startSpeed": 0, "startSize": 2, "startColor": [1, 0.5, 0, 1], "looping": false},
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 1}]},
    "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.5, "color": [0, 1, 1, 1]},
                          {"time": 1, "color": [0, 1, 1, 0]}],
    "sizeOverLifetime": [{"time": 0.5, "size": 1}, {"time": 1, "size": 0}])");
  ASSERT_NE(t, nullptr) << Problems();
  auto* ps = e.Instantiate(*t).GetComponent<engine::ParticleSystem>();
  ASSERT_EQ(ps->ParticleCount(), 1);  // played on awake
  const engine::Particle* p = &ps->Particles()[0];
  // Start size 2 times the first key's factor 1. The first size key stands at 0.5, so its value
  // also holds for every earlier age.
  EXPECT_FLOAT_EQ(p->size, 2.0f);  // held at the first key before it
  EXPECT_FLOAT_EQ(p->color.r, 1.0f);
  EXPECT_FLOAT_EQ(p->color.g, 0.5f);

  ps->Simulate(0.25f);  // a quarter of the way: red halfway gone, size still held
  // Read through Particles() again after each step, since colour and size are worked out on
  // reading.
  p = &ps->Particles()[0];
  // With a life of 1 s, 0.25 s lies midway between the red keys 1 at 0 and 0 at 0.5, which gives
  // 0.5. Green stays at start 0.5 times key 1.
  EXPECT_NEAR(p->color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(p->color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(p->size, 2.0f, 1e-5f);

  ps->Simulate(0.5f);  // three quarters: no red, half faded, half the size
  p = &ps->Particles()[0];
  // The age is now 0.75, midway between the keys at 0.5 and 1: alpha is 0.5 and the size factor
  // 0.5, so size is 2 * 0.5 = 1, while startSize keeps its 2.
  EXPECT_NEAR(p->color.r, 0.0f, 1e-5f);
  EXPECT_NEAR(p->color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(p->size, 1.0f, 1e-5f);
  EXPECT_NEAR(p->startSize, 2.0f, 1e-5f);
}

// One row of the refusal table: the label that becomes the test's name, the text given to Parse,
// and the full problem line expected.
struct BadValue {
  const char* what;
  const char* fields;
  const char* expected;  // the problem line
};

class BadParticleValue : public ParticleContentTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadParticleValue, IsRefusedWithAMessageNamingTheField) {
  const BadValue& c = GetParam();
  EXPECT_EQ(Parse(c.fields), nullptr);
  bool found = false;
  // The whole line has to match, wording and number format included, so a changed message needs
  // its row changed too. Other problems may stand beside it.
  for (const auto& p : library->Problems()) found = found || p.ToString() == c.expected;
  EXPECT_TRUE(found) << "wanted: " << c.expected << "\ngot:\n" << Problems();
}

// The rows cover limits, shapes of values, member names and key rules. Two are easy to misread: a
// duration of 0 is refused because the range starts at 0.01, and [0.1, -0.2] fails on the order of
// its ends.
INSTANTIATE_TEST_SUITE_P(
    Table, BadParticleValue,
    ::testing::Values(
        BadValue{"negative lifetime", R"(, "main": {"startLifetime": -1})",
                 "fx.json: Fx: ParticleSystem.main: startLifetime: -1 is outside the range 0.0 to 600.0"},
        BadValue{"range end out of bounds", R"(, "main": {"startSize": [0.1, -0.2]})",
                 "fx.json: Fx: ParticleSystem.main: startSize: needs [min, max] with min not above max, not "
                 "[0.1,-0.2]"},
        BadValue{"range of three", R"(, "main": {"startSpeed": [1, 2, 3]})",
                 "fx.json: Fx: ParticleSystem.main: startSpeed: needs a number or [min, max], not [1,2,3]"},
        BadValue{"too many particles", R"(, "main": {"maxParticles": 2000000})",
                 "fx.json: Fx: ParticleSystem.main: maxParticles: 2000000 is outside the range 0.0 to 100000.0"},
        BadValue{"zero duration", R"(, "main": {"duration": 0})",
                 "fx.json: Fx: ParticleSystem.main: duration: 0 is outside the range 0.01 to 3600.0"},
        BadValue{"unknown main member", R"(, "main": {"startColour": "#FFFFFF"})",
                 "fx.json: Fx: ParticleSystem.main: unknown member 'startColour'; the record has duration, looping, "
                 "startLifetime, startSpeed, startSize, startColor, startColorPalette, maxParticles, gravityModifier, "
                 "playOnAwake"},
        BadValue{"negative rate", R"(, "emission": {"rateOverTime": -5})",
                 "fx.json: Fx: ParticleSystem.emission: rateOverTime: -5 is outside the range 0.0 to 100000.0"},
        BadValue{
            "burst count", R"(, "emission": {"bursts": [{"time": 0, "count": -3}]})",
            "fx.json: Fx: ParticleSystem.emission: bursts: item 0: count: -3 is outside the range 0.0 to 100000.0"},
        BadValue{"cone too wide", R"(, "shape": {"angle": 270})",
                 "fx.json: Fx: ParticleSystem.shape: angle: 270 is outside the range 0.0 to 180.0"},
        BadValue{"colour key out of life", R"(, "colorOverLifetime": [{"time": 1.5, "color": "#FFFFFF"}])",
                 "fx.json: Fx: ParticleSystem.colorOverLifetime: key 0: time 1.5 is outside the range 0 to 1 (a "
                 "fraction of the life)"},
        BadValue{"keys out of order",
                 R"(, "colorOverLifetime": [{"time": 0.6, "color": "#FFFFFF"}, {"time": 0.2, "color": "#000000"}])",
                 "fx.json: Fx: ParticleSystem.colorOverLifetime: key 1: time 0.2 comes before the previous key's"},
        BadValue{"bad key colour", R"(, "colorOverLifetime": [{"time": 0, "color": "red"}])",
                 "fx.json: Fx: ParticleSystem.colorOverLifetime: key 0: needs a colour like \"#FF8800\""},
        BadValue{"key without its value", R"(, "sizeOverLifetime": [{"time": 0}])",
                 "fx.json: Fx: ParticleSystem.sizeOverLifetime: key 0: needs both time and size"},
        BadValue{"negative size key", R"(, "sizeOverLifetime": [{"time": 0, "size": -1}])",
                 "fx.json: Fx: ParticleSystem.sizeOverLifetime: key 0: size -1 is below 0"},
        BadValue{"not a list", R"(, "sizeOverLifetime": 2)",
                 "fx.json: Fx: ParticleSystem.sizeOverLifetime: needs a list of keys, not a number"}),
    [](const ::testing::TestParamInfo<BadValue>& info) {
      // Spaces and punctuation are not allowed in gtest parameter names, so "negative lifetime"
      // becomes negative_lifetime. Labels must still differ after this, as duplicate names are
      // refused.
      std::string n = info.param.what;
      for (char& ch : n) {
        // The cast keeps a negative char from reaching isalnum, whose behaviour is undefined for
        // it.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

}  // namespace
