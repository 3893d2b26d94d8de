#pragma once

// Content fields of a plain record held by a component (a list of stage markers, say). The record
// names its fields once, in a static function, and a component field of that record type, or a list
// of them, then reads from a JSON object with those members:
//
//   struct Stage {
//     engine::Ref<engine::Image> image;
//     std::string doneSprite;
//     static const engine::RecordFields<Stage>& ContentFields() {
//       static const auto fields = engine::RecordFields<Stage>().Field("image", &Stage::image)
//                                      .Sprite("doneSprite", &Stage::doneSprite);
//       return fields;
//     }
//   };
//
// A member the record does not name is refused, like an unknown field of a component; a member left
// out keeps the record's default.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"

namespace engine {

template <class R>
class RecordFields {
 public:
  using Setter = std::function<void(R&, InstantiateContext&)>;

  struct Entry {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    // Reads the member's value into a setter; false with the resolver's error set when it is refused.
    std::function<bool(const nlohmann::json&, Setter&, FieldResolver&)> read;
    std::function<nlohmann::json(const R&)> toJson;
  };

  template <class M>
  RecordFields& Field(std::string name, M R::*member) {
    using Codec = FieldCodec<M>;
    Entry e;
    e.name = std::move(name);
    e.kind = Codec::kKind;
    e.read = [member](const nlohmann::json& j, Setter& out, FieldResolver& r) {
      typename Codec::Parsed parsed{};
      if (!Codec::Parse(j, parsed, r)) return false;
      out = [member, parsed = std::move(parsed)](R& record, InstantiateContext& ctx) {
        Codec::Apply(parsed, record.*member, ctx);
      };
      return true;
    };
    e.toJson = [member](const R& record) { return Codec::ToJson(record.*member); };
    entries_.push_back(std::move(e));
    return *this;
  }

  // A member whose numbers (a number, or each number of a list) must lie within the designer's range.
  template <class M>
  RecordFields& Field(std::string name, M R::*member, FieldRange range) {
    Field(std::move(name), member);
    auto read = std::move(entries_.back().read);
    entries_.back().read = [read = std::move(read), range](const nlohmann::json& j, Setter& out, FieldResolver& r) {
      return read(j, out, r) && Within(j, range, r);
    };
    return *this;
  }

  // A sprite by name.
  RecordFields& Sprite(std::string name, std::string R::*member) {
    Field(std::move(name), member);
    entries_.back().kind = FieldKind::Sprite;
    return *this;
  }

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  static bool Within(const nlohmann::json& j, const FieldRange& range, FieldResolver& r) {
    if (j.is_array()) {
      for (const auto& item : j) {
        if (!Within(item, range, r)) return false;
      }
      return true;
    }
    if (!j.is_number()) return true;
    const double v = j.get<double>();
    if (v >= range.min && v <= range.max) return true;
    return r.Fail(j.dump() + " is outside the range " + nlohmann::json(range.min).dump() + " to " +
                  nlohmann::json(range.max).dump());
  }

  std::vector<Entry> entries_;
};

template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_same_v<decltype(R::ContentFields()), const RecordFields<R>&>>> {
  static constexpr FieldKind kKind = FieldKind::Record;
  static constexpr bool kList = false;
  using Parsed = std::vector<typename RecordFields<R>::Setter>;

  static bool Parse(const nlohmann::json& j, Parsed& out, FieldResolver& r) {
    if (!j.is_object()) return codec::WrongKind(r, "an object", j);
    out.clear();
    const auto& entries = R::ContentFields().Entries();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const typename RecordFields<R>::Entry* entry = nullptr;
      std::string names;
      for (const auto& e : entries) {
        if (e.name == it.key()) entry = &e;
        names += (names.empty() ? "" : ", ") + e.name;
      }
      if (!entry) return r.Fail("unknown member '" + it.key() + "'; the record has " + names);
      typename RecordFields<R>::Setter setter;
      if (!entry->read(it.value(), setter, r)) {
        r.error = it.key() + ": " + r.error;
        return false;
      }
      out.push_back(std::move(setter));
    }
    return true;
  }
  static void Apply(const Parsed& p, R& v, InstantiateContext& ctx) {
    v = R{};
    for (const auto& set : p) set(v, ctx);
  }
  static nlohmann::json ToJson(const R& v) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& e : R::ContentFields().Entries()) object[e.name] = e.toJson(v);
    return object;
  }
};

}  // namespace engine
