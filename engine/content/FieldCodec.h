/*
 * Maps C++ field types to JSON at compile time, with one codec specialisation per type. The
 * number, vector and colour codecs leave range and shape checks to the helpers in `codec`, the
 * reference codecs pass names to the FieldResolver, and the list codec runs its item's codec on
 * each element. A Parse that returns false may leave its output partly written, so only the result
 * of a successful Parse is fit for Apply.
 */
#pragma once

// How each C++ field type reads its content value. A codec turns JSON into a `Parsed` value once, when
// the file loads (so every mistake is found then), and `Apply` copies that into a new component each
// time the template is instantiated. References are kept as template nodes and become live references
// to the new copy's objects at instantiation.
//
// Adding a field type: specialise FieldCodec<V> with kKind, kList, Parsed, Parse, Apply and ToJson.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/FieldKind.h"
#include "engine/content/FieldResolver.h"
#include "engine/content/JsonDocument.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {

// Enable lets a partial specialisation cover a whole family of types, as the component reference
// codec does with enable_if. The primary template stays undefined, so a field of an unsupported
// type stops the build instead of failing at load.
template <class V, class Enable = void>
struct FieldCodec;  // no codec: the field type cannot be read from content

namespace codec {

// Returns what Fail returns, so a reader can report the mismatch and leave in one statement.
inline bool WrongKind(FieldResolver& r, const char* wanted, const nlohmann::json& j) {
  return r.Fail(std::string("needs ") + wanted + ", not " + JsonDocument::KindName(j));
}

// Integers pass as well as floating values, since is_number covers both. `out` is written before
// the finite test, so it may hold a non-finite value when this fails.
inline bool ReadNumber(const nlohmann::json& j, double& out, FieldResolver& r) {
  if (!j.is_number()) return WrongKind(r, "a number", j);
  out = j.get<double>();
  if (!std::isfinite(out)) return r.Fail("needs a finite number");
  return true;
}

inline bool ReadFloat(const nlohmann::json& j, float& out, FieldResolver& r) {
  double d = 0.0;
  if (!ReadNumber(j, d, r)) return false;
  // The range is tested as a double because narrowing a value that float cannot hold is undefined.
  // 1e39 is refused here, while 0.1 passes and only loses precision.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return r.Fail("number " + j.dump() + " is outside the range of a float");
  out = static_cast<float>(d);
  return true;
}

// Branches on how the JSON library stored the number, so each range test runs in a type that holds
// the value without loss.
inline bool ReadInt(const nlohmann::json& j, int& out, FieldResolver& r) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  // Unsigned has to come first, because is_number_integer is also true for unsigned values. Read
  // as signed, 18446744073709551615 would become -1 and pass the range test below.
  if (j.is_number_unsigned()) {
    const std::uint64_t u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) return r.Fail("number " + j.dump() + " is outside the range of an int");
    out = static_cast<int>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const std::int64_t v = j.get<std::int64_t>();
    if (v < lo || v > hi) return r.Fail("number " + j.dump() + " is outside the range of an int");
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // The range test precedes the cast, since converting a double that int cannot hold is
    // undefined. 1e10 stops here, 2.5 stops at the whole-number test, and 3.0 is accepted as 3.
    if (!std::isfinite(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
      return r.Fail("number " + j.dump() + " is outside the range of an int");
    if (std::floor(d) != d) return r.Fail("needs a whole number, not " + j.dump());
    out = static_cast<int>(d);
    return true;
  }
  return WrongKind(r, "a whole number", j);
}

// The list must have exactly N items; a short one is not padded. Items go straight into `out`, so
// a bad third item leaves the first two already changed.
template <int N, class VecT>
bool ReadVec(const nlohmann::json& j, VecT& out, FieldResolver& r) {
  if (!j.is_array() || j.size() != static_cast<size_t>(N))
    return r.Fail("needs a list of " + std::to_string(N) + " numbers");
  for (int i = 0; i < N; ++i) {
    if (!ReadFloat(j[static_cast<size_t>(i)], out[i], r)) return false;
  }
  return true;
}

// Produces the same list shape that ReadVec accepts.
template <int N, class VecT>
nlohmann::json VecToJson(const VecT& v) {
  nlohmann::json a = nlohmann::json::array();
  for (int i = 0; i < N; ++i) a.push_back(v[i]);
  return a;
}

// Answers 0 to 15 in either letter case ('b' gives 11), or -1 for any other character, which
// callers must test before combining digits.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace codec

template <>
struct FieldCodec<bool> {
  static constexpr FieldKind kKind = FieldKind::Bool;
  static constexpr bool kList = false;
  using Parsed = bool;
  // Numbers are not converted: 0 and 1 are refused like any other kind that is not a boolean.
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    if (!j.is_boolean()) return codec::WrongKind(r, "true or false", j);
    out = j.get<bool>();
    return true;
  }
  // Plain values ignore the context, but the parameter stays so that the list codec can call every
  // item's Apply in the same way.
  static void Apply(const Parsed& p, bool& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const bool& v) { return v; }
};

template <>
struct FieldCodec<int> {
  static constexpr FieldKind kKind = FieldKind::Int;
  static constexpr bool kList = false;
  using Parsed = int;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) { return codec::ReadInt(j, out, r); }
  static void Apply(const Parsed& p, int& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const int& v) { return v; }
};

template <>
struct FieldCodec<float> {
  static constexpr FieldKind kKind = FieldKind::Float;
  static constexpr bool kList = false;
  using Parsed = float;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) { return codec::ReadFloat(j, out, r); }
  static void Apply(const Parsed& p, float& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const float& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr FieldKind kKind = FieldKind::String;
  static constexpr bool kList = false;
  using Parsed = std::string;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    if (!j.is_string()) return codec::WrongKind(r, "a string", j);
    out = j.get<std::string>();
    return true;
  }
  static void Apply(const Parsed& p, std::string& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static constexpr FieldKind kKind = FieldKind::Vec2;
  static constexpr bool kList = false;
  using Parsed = Vec2;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) { return codec::ReadVec<2>(j, out, r); }
  static void Apply(const Parsed& p, Vec2& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const Vec2& v) { return codec::VecToJson<2>(v); }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr FieldKind kKind = FieldKind::Vec3;
  static constexpr bool kList = false;
  using Parsed = Vec3;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) { return codec::ReadVec<3>(j, out, r); }
  static void Apply(const Parsed& p, Vec3& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const Vec3& v) { return codec::VecToJson<3>(v); }
};

template <>
struct FieldCodec<Vec4> {
  static constexpr FieldKind kKind = FieldKind::Vec4;
  static constexpr bool kList = false;
  using Parsed = Vec4;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) { return codec::ReadVec<4>(j, out, r); }
  static void Apply(const Parsed& p, Vec4& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const Vec4& v) { return codec::VecToJson<4>(v); }
};

// A colour is [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static constexpr FieldKind kKind = FieldKind::Color;
  static constexpr bool kList = false;
  using Parsed = Color;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      // Only 7 or 9 characters can be '#' plus three or four digit pairs. The size test also runs
      // before s[0], and it guarantees that the loop below always finds both digits of a pair.
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return r.Fail("needs a colour like \"#FF8800\"");
      float channels[4] = {1, 1, 1, 1};
      // Pair i sits at positions 1 + 2i and 2 + 2i. "#FF8800" has size 7, so i runs from 0 to 2
      // and gives 255/255 = 1, 136/255 = about 0.533 and 0; alpha keeps its preset 1.
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = codec::HexDigit(s[1 + i * 2]);
        const int lo = codec::HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return r.Fail("needs a colour like \"#FF8800\"");
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      out = Color(channels[0], channels[1], channels[2], channels[3]);
      return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
      return r.Fail("needs a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
    float channels[4] = {1, 1, 1, 1};
    // With three items the loop never reaches channels[3], so alpha stays 1. List values are not
    // clamped: any number that fits a float is kept, even outside 0 to 1.
    for (size_t i = 0; i < j.size(); ++i) {
      if (!codec::ReadFloat(j[i], channels[i], r)) return false;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
  }
  static void Apply(const Parsed& p, Color& v, InstantiateContext&) { v = p; }
  // Always writes four numbers, whichever form was read, so "#FF8800" comes back as a list ending
  // in alpha 1.
  static nlohmann::json ToJson(const Color& v) { return nlohmann::json::array({v.r, v.g, v.b, v.a}); }
};

// A reference to an object of the same file, by path ("Track/Finish"); null for none.
template <>
struct FieldCodec<Ref<GameObject>> {
  static constexpr FieldKind kKind = FieldKind::ObjectRef;
  static constexpr bool kList = false;
  using Parsed = const TemplateNode*;
  // `out` is cleared first, so a JSON null succeeds with no target. The result is a plain pointer
  // that owns nothing, so the template node must stay alive for as long as the parsed value is
  // used.
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) return codec::WrongKind(r, "an object path", j);
    return r.ResolveObject(j.get<std::string>(), out);
  }
  // Looks the node up in the context of the current instantiation, which is why one parsed value
  // can serve many copies. A null node clears the reference, replacing whatever the component's
  // constructor had set.
  static void Apply(const Parsed& p, Ref<GameObject>& v, InstantiateContext& ctx) {
    v.Reset(p ? ctx.ObjectFor(*p) : nullptr);
  }
  // A live reference is not turned back into a path; it is written as null whether or not it is
  // set.
  static nlohmann::json ToJson(const Ref<GameObject>&) { return nullptr; }
};

// A reference to a component of a given type on an object of the same file, by the object's path.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr FieldKind kKind = FieldKind::ComponentRef;
  static constexpr bool kList = false;
  // The node alone does not identify a component, so its index on that node is kept too. A null
  // node means no reference, and the index is then ignored.
  struct Parsed {
    const TemplateNode* node = nullptr;
    size_t index = 0;
  };
  // Hands the wanted component type to the resolver at run time, since T itself is known only to
  // this codec.
  static std::type_index Target() { return std::type_index(typeid(T)); }
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    out = {};
    if (j.is_null()) return true;
    if (!j.is_string()) return codec::WrongKind(r, "an object path", j);
    return r.ResolveComponent(j.get<std::string>(), Target(), out.node, out.index);
  }
  static void Apply(const Parsed& p, Ref<T>& v, InstantiateContext& ctx) {
    // The context is asked by node and index, so the cast restores the type T. If the component
    // found is not a T, the cast gives null and the reference ends up empty.
    v.Reset(p.node ? dynamic_cast<T*>(ctx.ComponentFor(*p.node, p.index)) : nullptr);
  }
  static nlohmann::json ToJson(const Ref<T>&) { return nullptr; }
};

// A template by asset name ("Hero" is templates/Hero.json); null for none.
template <>
struct FieldCodec<TemplatePtr> {
  static constexpr FieldKind kKind = FieldKind::TemplateRef;
  static constexpr bool kList = false;
  using Parsed = TemplatePtr;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return codec::WrongKind(r, "a template name", j);
    return r.ResolveTemplate(j.get<std::string>(), out);
  }
  // Copies the pointer, not the template, so every instance built from this field refers to the
  // same template.
  static void Apply(const Parsed& p, TemplatePtr& v, InstantiateContext&) { v = p; }
  static nlohmann::json ToJson(const TemplatePtr& v) { return v ? nlohmann::json(v->Name()) : nlohmann::json(); }
};

// The kind is that of the item and only kList tells a list from a single value. Items may use any
// codec whose Parse, Apply and ToJson fit, references included.
template <class E>
struct FieldCodec<std::vector<E>> {
  using Item = FieldCodec<E>;
  static constexpr FieldKind kKind = Item::kKind;
  static constexpr bool kList = true;
  using Parsed = std::vector<typename Item::Parsed>;
  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    if (!j.is_array()) return codec::WrongKind(r, "a list", j);
    // Clearing before resizing gives every slot a fresh default, so nothing from an earlier value
    // of `out` survives.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!Item::Parse(j[i], out[i], r)) {
        // Puts the zero-based position in front of the item's own message, so a bad second entry
        // reads "item 1: ...". Parsing stops at the first bad item, so later mistakes in the same
        // list are not reported.
        r.error = "item " + std::to_string(i) + ": " + r.error;
        return false;
      }
    }
    return true;
  }
  // Replaces the field's contents instead of appending: a default list of three becomes two items
  // when the content gives two, and an empty list empties it.
  static void Apply(const Parsed& p, std::vector<E>& v, InstantiateContext& ctx) {
    v.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i) Item::Apply(p[i], v[i], ctx);
  }
  static nlohmann::json ToJson(const std::vector<E>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const E& e : v) a.push_back(Item::ToJson(e));
    return a;
  }
};

}  // namespace engine
