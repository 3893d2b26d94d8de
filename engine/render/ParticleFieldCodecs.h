/*
 * Converts particle ranges, colour gradients and size curves between JSON and their structs. Parse
 * fills a separate value and Apply copies it into the setting, so a parse that fails has not
 * touched the setting itself. The gradient and the curve share one list codec, which checks the
 * keys and their order; a small value type tells it the name of the second member and how to read
 * and write it. Failures are reported through the FieldResolver.
 */
#pragma once

// How content writes the particle settings that are not plain numbers: a range is a number (a
// constant) or [min, max]; a colour gradient is a list of {"time": t, "color": c} and a size curve a
// list of {"time": t, "size": s}, with t from 0 (birth) to 1 (end of life), in order.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/render/ParticleSettings.h"

namespace engine {

template <>
struct FieldCodec<ParticleRange> {
  static constexpr FieldKind kKind = FieldKind::Float;
  static constexpr bool kList = false;
  using Parsed = ParticleRange;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    // A single number becomes a range with equal ends, which is what IsConstant tests when the
    // value is written back.
    if (j.is_number()) {
      float v = 0.0f;
      if (!codec::ReadFloat(j, v, r)) return false;
      out = ParticleRange::Constant(v);
      return true;
    }
    if (!j.is_array() || j.size() != 2) return r.Fail("needs a number or [min, max], not " + j.dump());
    float lo = 0.0f, hi = 0.0f;
    if (!codec::ReadFloat(j[0], lo, r) || !codec::ReadFloat(j[1], hi, r)) return false;
    // A reversed pair is refused, not swapped as Between would do: [5, 2] fails. Equal ends are
    // accepted, and [2, 2] is written back as the plain number 2.
    if (hi < lo) return r.Fail("needs [min, max] with min not above max, not " + j.dump());
    out = ParticleRange::Between(lo, hi);
    return true;
  }
  static void Apply(const Parsed& p, ParticleRange& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const ParticleRange& v) {
    return v.IsConstant() ? nlohmann::json(v.min) : nlohmann::json::array({v.min, v.max});
  }
};

// A gradient or curve: a list of at most Curve::kMaxKeys objects with a "time" from 0 to 1, in order,
// and one value member that `Value` names, reads and writes.
template <class Curve, class Value>
struct LifetimeKeysCodec {
  static constexpr FieldKind kKind = Value::kKind;
  static constexpr bool kList = true;
  using Parsed = Curve;

  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    if (!j.is_array()) return codec::WrongKind(r, "a list of keys", j);
    if (j.size() > static_cast<size_t>(Curve::kMaxKeys))
      return r.Fail("has " + std::to_string(j.size()) + " keys; at most " + std::to_string(Curve::kMaxKeys));
    const std::string name = Value::kName;
    // Keys are appended one at a time below, so old ones must go first. After a failure `out` may
    // hold the keys that came before the bad one.
    out.keys.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      const nlohmann::json& item = j[i];
      // Puts the key's index, counted from 0, in front of the message.
      auto fail = [&](const std::string& what) { return r.Fail("key " + std::to_string(i) + ": " + what); };
      if (!item.is_object()) return fail("needs an object with time and " + name);
      // Runs before the check for missing members, so a misspelt name is itself reported: a key
      // with "time" and "colour" fails on 'colour', not on a missing "color".
      for (auto it = item.begin(); it != item.end(); ++it) {
        if (it.key() != "time" && it.key() != name)
          return fail("unknown member '" + it.key() + "'; a key has time, " + name);
      }
      if (!item.contains("time") || !item.contains(name)) return fail("needs both time and " + name);
      typename Curve::Key key;
      // The reader's own message is taken from r.error and reported again with the key's index.
      if (!codec::ReadFloat(item["time"], key.time, r) || !Value::Read(item[name], key, r)) return fail(r.error);
      if (key.time < 0.0f || key.time > 1.0f)
        return fail("time " + item["time"].dump() + " is outside the range 0 to 1 (a fraction of the life)");
      // Equal times are allowed and make a hard step: with keys at 0, 0.5, 0.5 and 1, the value
      // jumps just after 0.5. The search in KeysAround relies on this order.
      if (!out.keys.empty() && key.time < out.keys.back().time)
        return fail("time " + item["time"].dump() + " comes before the previous key's");
      out.keys.push_back(key);
    }
    return true;
  }
  static void Apply(const Parsed& p, Curve& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const Curve& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& k : v.keys) a.push_back({{"time", k.time}, {Value::kName, Value::Write(k)}});
    return a;
  }
};

struct ParticleColorKeyValue {
  static constexpr const char* kName = "color";
  static constexpr FieldKind kKind = FieldKind::Color;
  static bool Read(const nlohmann::json& j, ParticleColorGradient::Key& key, FieldResolver& r) {
    // Goes through the Color codec, so a key's colour takes the same forms as a colour field
    // handled by that codec.
    return FieldCodec<Color>::Parse(j, key.color, r);
  }
  static nlohmann::json Write(const ParticleColorGradient::Key& key) { return FieldCodec<Color>::ToJson(key.color); }
};

struct ParticleSizeKeyValue {
  static constexpr const char* kName = "size";
  static constexpr FieldKind kKind = FieldKind::Float;
  static bool Read(const nlohmann::json& j, ParticleSizeCurve::Key& key, FieldResolver& r) {
    if (!codec::ReadFloat(j, key.size, r)) return false;
    // Zero is allowed, so a particle can shrink away to nothing.
    if (key.size < 0.0f) return r.Fail("size " + j.dump() + " is below 0");
    return true;
  }
  static nlohmann::json Write(const ParticleSizeCurve::Key& key) { return key.size; }
};

// Only ties the gradient to its value type; the parsing and writing are inherited.
template <>
struct FieldCodec<ParticleColorGradient> : LifetimeKeysCodec<ParticleColorGradient, ParticleColorKeyValue> {};

template <>
struct FieldCodec<ParticleSizeCurve> : LifetimeKeysCodec<ParticleSizeCurve, ParticleSizeKeyValue> {};

}  // namespace engine
