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
    if (j.is_number()) {
      float v = 0.0f;
      if (!codec::ReadFloat(j, v, r)) return false;
      out = ParticleRange::Constant(v);
      return true;
    }
    if (!j.is_array() || j.size() != 2) return r.Fail("needs a number or [min, max], not " + j.dump());
    float lo = 0.0f, hi = 0.0f;
    if (!codec::ReadFloat(j[0], lo, r) || !codec::ReadFloat(j[1], hi, r)) return false;
    if (hi < lo) return r.Fail("needs [min, max] with min not above max, not " + j.dump());
    out = ParticleRange::Between(lo, hi);
    return true;
  }
  static void Apply(const Parsed& p, ParticleRange& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const ParticleRange& v) {
    return v.IsConstant() ? nlohmann::json(v.min) : nlohmann::json::array({v.min, v.max});
  }
};

namespace codec {

// The keys of a gradient or curve: a list of objects with a "time" from 0 to 1, in order, and one
// value member read by `readValue`.
template <class Keys, class ReadValue>
bool ReadLifetimeKeys(const nlohmann::json& j, const char* valueName, int maxKeys, Keys& out, FieldResolver& r,
                      ReadValue readValue) {
  if (!j.is_array()) return WrongKind(r, "a list of keys", j);
  if (static_cast<int>(j.size()) > maxKeys)
    return r.Fail("has " + std::to_string(j.size()) + " keys; at most " + std::to_string(maxKeys));
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& item = j[i];
    auto fail = [&](const std::string& what) { return r.Fail("key " + std::to_string(i) + ": " + what); };
    if (!item.is_object()) return fail(std::string("needs an object with time and ") + valueName);
    for (auto it = item.begin(); it != item.end(); ++it) {
      if (it.key() != "time" && it.key() != valueName)
        return fail("unknown member '" + it.key() + "'; a key has time, " + valueName);
    }
    if (!item.contains("time") || !item.contains(valueName))
      return fail(std::string("needs both time and ") + valueName);
    typename Keys::value_type key;
    if (!ReadFloat(item["time"], key.time, r) || !readValue(item[valueName], key, r)) return fail(r.error);
    if (key.time < 0.0f || key.time > 1.0f)
      return fail("time " + item["time"].dump() + " is outside the range 0 to 1 (a fraction of the life)");
    if (!out.empty() && key.time < out.back().time)
      return fail("time " + item["time"].dump() + " comes before the previous key's");
    out.push_back(key);
  }
  return true;
}

}  // namespace codec

template <>
struct FieldCodec<ParticleColorGradient> {
  static constexpr FieldKind kKind = FieldKind::Color;
  static constexpr bool kList = true;
  using Parsed = ParticleColorGradient;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    return codec::ReadLifetimeKeys(j, "color", ParticleColorGradient::kMaxKeys, out.keys, r,
                                   [](const nlohmann::json& v, ParticleColorGradient::Key& key, FieldResolver& res) {
                                     return FieldCodec<Color>::Parse(v, key.color, res);
                                   });
  }
  static void Apply(const Parsed& p, ParticleColorGradient& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const ParticleColorGradient& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& k : v.keys) a.push_back({{"time", k.time}, {"color", FieldCodec<Color>::ToJson(k.color)}});
    return a;
  }
};

template <>
struct FieldCodec<ParticleSizeCurve> {
  static constexpr FieldKind kKind = FieldKind::Float;
  static constexpr bool kList = true;
  using Parsed = ParticleSizeCurve;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    return codec::ReadLifetimeKeys(j, "size", ParticleSizeCurve::kMaxKeys, out.keys, r,
                                   [](const nlohmann::json& v, ParticleSizeCurve::Key& key, FieldResolver& res) {
                                     if (!codec::ReadFloat(v, key.size, res)) return false;
                                     if (key.size < 0.0f) return res.Fail("size " + v.dump() + " is below 0");
                                     return true;
                                   });
  }
  static void Apply(const Parsed& p, ParticleSizeCurve& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const ParticleSizeCurve& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& k : v.keys) a.push_back({{"time", k.time}, {"size", k.size}});
    return a;
  }
};

}  // namespace engine
