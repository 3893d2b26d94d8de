/*
 * Turns the JSON of a theme into a Theme, or refuses it with the first problem found. The text
 * overload parses and hands over to the JSON overload, which turns away unknown members and then
 * runs one Reader over the members in a fixed order. Reader's methods return true to go on and
 * false after filling the caller's `field` and `error`, so the chain stops at the first refusal.
 * Nothing half read gets out, because the Theme is local until every check has passed.
 */
#include "engine/render/Theme.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace engine {

namespace {

// Gives -1 for a character that is no hex digit; Colour tests for it before combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool FiniteNumber(const nlohmann::json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Holds references to the JSON object and to the caller's two strings, so it must not outlive the
// Parse call that makes it.
class Reader {
 public:
  Reader(const nlohmann::json& object, std::string& field, std::string& error)
      : object_(object), field_(field), error_(error) {}

  // Returns false in every case, so that a check can record its reason and leave in one statement.
  bool Fail(std::string_view field, std::string message) {
    field_ = std::string(field);
    error_ = std::move(message);
    return false;
  }

  // The pointer leads into the JSON object itself and is null once the missing member has been
  // reported, so callers only have to return false.
  const nlohmann::json* Required(const char* name) {
    const auto it = object_.find(name);
    if (it == object_.end()) {
      Fail(name, "is missing");
      return nullptr;
    }
    return &*it;
  }

  bool Colour(const char* name, Color& out) {
    const nlohmann::json* j = Required(name);
    if (!j) return false;
    constexpr const char* kWanted = "needs a colour like \"#FF8800\" or [r, g, b] from 0 to 1";
    float c[3] = {0, 0, 0};
    if (j->is_string()) {
      const std::string& s = j->get_ref<const std::string&>();
      if (s.size() != 7 || s[0] != '#') return Fail(name, kWanted);
      for (int i = 0; i < 3; ++i) {
        // Channel i takes the characters at 1 + 2i and 2 + 2i. "#FF8800" gives 255, 136 and 0,
        // that is 1.0, about 0.533 and 0.0.
        const int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return Fail(name, kWanted);
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
    } else if (j->is_array() && j->size() == 3) {
      for (int i = 0; i < 3; ++i) {
        const auto& v = (*j)[static_cast<size_t>(i)];
        if (!FiniteNumber(v) || v.get<double>() < 0.0 || v.get<double>() > 1.0) return Fail(name, kWanted);
        c[i] = v.get<float>();
      }
    } else {
      return Fail(name, kWanted);
    }
    // Written only after all three channels have passed; a theme colour is opaque, with no way to
    // give an alpha.
    out = Color(c[0], c[1], c[2], 1.0f);
    return true;
  }

  bool Number(const char* name, float& out, float min, float max) {
    const nlohmann::json* j = Required(name);
    if (!j) return false;
    if (!FiniteNumber(*j) || j->get<double>() < min || j->get<double>() > max) {
      // The bounds are cut to whole numbers for the message, so pass whole ones or the text will
      // not match the test.
      return Fail(name, "needs a number from " + std::to_string(static_cast<int>(min)) + " to " +
                            std::to_string(static_cast<int>(max)));
    }
    out = j->get<float>();
    return true;
  }

  bool Flag(const char* name, bool& out) {
    const nlohmann::json* j = Required(name);
    if (!j) return false;
    if (!j->is_boolean()) return Fail(name, "needs true or false");
    out = j->get<bool>();
    return true;
  }

  bool Direction(const char* name, Vec3& out) {
    const nlohmann::json* j = Required(name);
    if (!j) return false;
    constexpr const char* kWanted = "needs a direction [x, y, z] that points down (y below 0)";
    if (!j->is_array() || j->size() != 3) return Fail(name, kWanted);
    for (int i = 0; i < 3; ++i) {
      if (!FiniteNumber((*j)[static_cast<size_t>(i)])) return Fail(name, kWanted);
      out[i] = (*j)[static_cast<size_t>(i)].get<float>();
    }
    // The length test comes first because a vector near zero cannot be normalized. The second asks
    // for a real downward slope, whatever the length: [1, -0.05, 0] is refused, since -0.05 is
    // above -0.1 times its length of about 1.0, while [0, -2, 0] passes and becomes [0, -1, 0].
    if (glm::length(out) < 1e-3f || out.y >= -0.1f * glm::length(out)) return Fail(name, kWanted);
    out = glm::normalize(out);
    return true;
  }

  // Unlike the other readers it accepts a missing member and leaves `out` as it was, which is what
  // makes the music optional.
  bool Name(const char* name, std::string& out) {
    const auto it = object_.find(name);
    if (it == object_.end()) return true;
    if (!it->is_string()) return Fail(name, "needs the name of a piece of music");
    const std::string& s = it->get_ref<const std::string&>();
    for (char c : s) {
      const bool ok =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
      if (!ok) return Fail(name, "needs the name of a piece of music (letters, digits, _ and -)");
    }
    out = s;
    return true;
  }

 private:
  const nlohmann::json& object_;
  std::string& field_;
  std::string& error_;
};

}  // namespace

std::optional<Theme> Theme::Parse(const std::string& text, std::string& field, std::string& error) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
  // next.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    field.clear();
    error = "is not valid JSON";
    return std::nullopt;
  }
  return Parse(json, field, error);
}

std::optional<Theme> Theme::Parse(const nlohmann::json& json, std::string& field, std::string& error) {
  field.clear();
  if (!json.is_object()) {
    error = "needs a JSON object of the theme's colours";
    return std::nullopt;
  }
  Reader r(json, field, error);
  // A new member of Theme needs its name here as well as a read in the chain below; without it,
  // files that set the member are refused as unknown.
  static constexpr std::string_view kKnown[] = {"track",          "trackEdge",  "below",      "belowIsWater",  "splash",
                                                "skyTop",         "skyHorizon", "fog",        "fogStart",      "fogEnd",
                                                "lightDirection", "lightColor", "ambientTop", "ambientBottom", "arena",
                                                "accent",         "accentDark", "music"};
  for (auto it = json.begin(); it != json.end(); ++it) {
    bool known = false;
    for (std::string_view k : kKnown) known = known || it.key() == k;
    if (!known) {
      r.Fail(it.key(), "is not a member of a theme");
      return std::nullopt;
    }
  }
  Theme t;
  // && stops at the first failure, so `field` and `error` describe the earliest bad member in this
  // order, not the last one.
  const bool ok = r.Colour("track", t.track) && r.Colour("trackEdge", t.trackEdge) && r.Colour("below", t.below) &&
                  r.Flag("belowIsWater", t.belowIsWater) && r.Colour("splash", t.splash) &&
                  r.Colour("skyTop", t.skyTop) && r.Colour("skyHorizon", t.skyHorizon) && r.Colour("fog", t.fog) &&
                  r.Number("fogStart", t.fogStart, 0, 1000) && r.Number("fogEnd", t.fogEnd, 1, 2000) &&
                  r.Direction("lightDirection", t.lightDirection) && r.Colour("lightColor", t.lightColor) &&
                  r.Colour("ambientTop", t.ambientTop) && r.Colour("ambientBottom", t.ambientBottom) &&
                  r.Colour("arena", t.arena) && r.Colour("accent", t.accent) && r.Colour("accentDark", t.accentDark) &&
                  r.Name("music", t.music);
  if (!ok) return std::nullopt;
  // Each number can be in its own range and the pair still be wrong: 200 and 100 both pass alone.
  // Equal values are refused too, so the fog has some depth.
  if (t.fogEnd <= t.fogStart) {
    r.Fail("fogEnd", "must lie beyond fogStart");
    return std::nullopt;
  }
  return t;
}

}  // namespace engine
