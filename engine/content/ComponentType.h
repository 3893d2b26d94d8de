#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"

namespace engine {

// The table of one component type, built next to its class and handed to the registry:
//
//   registry.Add(engine::ComponentType<Spinner>("Spinner")
//                    .Field("Speed", &Spinner::Speed, {0, 720})
//                    .Field("Target", &Spinner::Target)
//                    .Enum("Axis", &Spinner::Axis, {{"X", Axis::X}, {"Y", Axis::Y}}));
//
// Defaults come from a default-constructed instance. Private fields register from a static member
// function of the class (it has access to them).
template <class T>
class ComponentType {
  static_assert(std::is_base_of_v<Component, T>, "component types derive from engine::Component");
  static_assert(std::is_default_constructible_v<T>, "content makes components with their default constructor");

 public:
  explicit ComponentType(std::string name) : proto_(std::make_shared<T>()) {
    info_.name = std::move(name);
    info_.type = std::type_index(typeid(T));
    info_.make = +[]() -> std::unique_ptr<Component> { return MakeComponent<T>(); };
    info_.isA = +[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  }

  // A field read by its type's codec: bool, int, float, std::string, Vec2/3/4, Color, Ref<GameObject>,
  // Ref<SomeComponent>, TemplatePtr, and std::vector of any of these.
  template <class M, class B>
  ComponentType& Field(std::string name, M B::*member) {
    return AddField<M>(std::move(name), member, std::nullopt);
  }
  // A number field with the designer's range.
  template <class M, class B>
  ComponentType& Field(std::string name, M B::*member, FieldRange range) {
    static_assert(std::is_arithmetic_v<M>, "a range needs a number field");
    return AddField<M>(std::move(name), member, range);
  }

  // An enumeration, written in content by value name or by number.
  template <class E, class B>
  ComponentType& Enum(std::string name, E B::*member, std::vector<std::pair<std::string, E>> values) {
    static_assert(std::is_enum_v<E>, "Enum needs an enumeration field");
    static_assert(std::is_base_of_v<B, T>);
    FieldInfo f = Base(std::move(name), FieldKind::Enum, false);
    for (auto& [n, v] : values) f.enumValues.emplace_back(n, static_cast<int>(v));
    for (auto& [n, v] : values) {
      if (v == (*proto_).*member) f.defaultValue = n;
    }
    f.read = [member, values = f.enumValues](const nlohmann::json& j, FieldResolver& r) -> FieldSetter {
      int number = 0;
      bool found = false;
      if (j.is_string()) {
        for (auto& [n, v] : values) {
          if (n == j.get_ref<const std::string&>()) {
            number = v;
            found = true;
          }
        }
        if (!found) {
          r.Fail("'" + j.get<std::string>() + "' is not one of " + Names(values));
          return {};
        }
      } else if (j.is_number()) {
        if (!codec::ReadInt(j, number, r)) return {};
        for (auto& [n, v] : values) found = found || v == number;
        if (!found) {
          r.Fail(std::to_string(number) + " is not the number of one of " + Names(values));
          return {};
        }
      } else {
        codec::WrongKind(r, "a value name or number", j);
        return {};
      }
      const E value = static_cast<E>(number);
      return [member, value](Component& c, InstantiateContext&) { static_cast<T&>(c).*member = value; };
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A sprite by name.
  template <class B>
  ComponentType& Sprite(std::string name, std::string B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    AddField<std::string>(std::move(name), member, std::nullopt);
    info_.fields.back().kind = FieldKind::Sprite;
    return *this;
  }

  // A layer mask, written in content as a list of layer names.
  template <class M, class B>
  ComponentType& LayerMask(std::string name, M B::*member) {
    static_assert(std::is_integral_v<M> && sizeof(M) == 4, "a layer mask is a 32-bit integer");
    static_assert(std::is_base_of_v<B, T>);
    FieldInfo f = Base(std::move(name), FieldKind::LayerMask, false);
    f.defaultValue = static_cast<std::uint32_t>((*proto_).*member);
    f.read = [member](const nlohmann::json& j, FieldResolver& r) -> FieldSetter {
      if (!j.is_array()) {
        codec::WrongKind(r, "a list of layer names", j);
        return {};
      }
      std::uint32_t mask = 0;
      for (const auto& item : j) {
        if (!item.is_string()) {
          codec::WrongKind(r, "a list of layer names", item);
          return {};
        }
        int layer = -1;
        if (!r.ResolveLayer(item.get<std::string>(), layer)) return {};
        mask |= 1u << layer;
      }
      const M value = static_cast<M>(mask);
      return [member, value](Component& c, InstantiateContext&) { static_cast<T&>(c).*member = value; };
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A value reached through the component's accessors rather than a member: `get` gives the default
  // from construction, `set` receives the value read from content. For types whose invariants live in
  // their setters (clamping, relayout).
  template <class V>
  ComponentType& Property(std::string name, std::function<V(const T&)> get, std::function<void(T&, const V&)> set) {
    using Codec = FieldCodec<V>;
    FieldInfo f = Base(std::move(name), Codec::kKind, Codec::kList);
    f.defaultValue = Codec::ToJson(get(*proto_));
    f.read = [set](const nlohmann::json& j, FieldResolver& r) -> FieldSetter {
      typename Codec::Parsed parsed{};
      if (!Codec::Parse(j, parsed, r)) return {};
      return [set, parsed = std::move(parsed)](Component& c, InstantiateContext& ctx) {
        V value{};
        Codec::Apply(parsed, value, ctx);
        set(static_cast<T&>(c), value);
      };
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Hands the finished table over; the builder is spent afterwards.
  ComponentTypeInfo Build() {
    info_.prototype = std::move(proto_);
    return std::move(info_);
  }

 private:
  FieldInfo Base(std::string name, FieldKind kind, bool list) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = kind;
    f.isList = list;
    return f;
  }

  template <class E>
  static std::string Names(const std::vector<std::pair<std::string, E>>& values) {
    std::string s;
    for (auto& [n, v] : values) s += (s.empty() ? "" : ", ") + n;
    return s;
  }

  template <class M, class B>
  ComponentType& AddField(std::string name, M B::*member, std::optional<FieldRange> range) {
    static_assert(std::is_base_of_v<B, T>, "the member belongs to this component type");
    using Codec = FieldCodec<M>;
    FieldInfo f = Base(std::move(name), Codec::kKind, Codec::kList);
    f.range = range;
    f.defaultValue = Codec::ToJson((*proto_).*member);
    if constexpr (Codec::kKind == FieldKind::ComponentRef) {
      if constexpr (Codec::kList) {
        f.componentType = Codec::Item::Target();
      } else {
        f.componentType = Codec::Target();
      }
    }
    f.read = [member, range](const nlohmann::json& j, FieldResolver& r) -> FieldSetter {
      typename Codec::Parsed parsed{};
      if (!Codec::Parse(j, parsed, r)) return {};
      if constexpr (std::is_arithmetic_v<M>) {
        if (range && (static_cast<double>(parsed) < range->min || static_cast<double>(parsed) > range->max)) {
          r.Fail(j.dump() + " is outside the range " + nlohmann::json(range->min).dump() + " to " +
                 nlohmann::json(range->max).dump());
          return {};
        }
      } else {
        (void)range;
      }
      return [member, parsed = std::move(parsed)](Component& c, InstantiateContext& ctx) {
        Codec::Apply(parsed, static_cast<T&>(c).*member, ctx);
      };
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  std::shared_ptr<T> proto_;
  ComponentTypeInfo info_;
};

}  // namespace engine
