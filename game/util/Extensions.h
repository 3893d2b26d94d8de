#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {
class Component;
class GameObject;
class RectTransform;
class Sprite;
class Texture;
class Transform;
}  // namespace engine

// Small helpers on engine types, lists and texts. Random picks use the engine's seeded source, so a
// run stays repeatable for a given seed.
class Extensions {
 public:
  static void SetActive(engine::GameObject& gameObject);
  static void SetInactive(engine::GameObject& gameObject);
  static void SetActive(engine::Component& component);
  static void SetInactive(engine::Component& component);
  static engine::Color WithAlpha(engine::Color color, float alpha) { return color.WithAlpha(alpha); }

  // Whole seconds since 0001-01-01 (the count of 100 ns ticks divided by 10 000 000).
  static std::int64_t InSeconds(std::chrono::system_clock::time_point dateTime);
  // "d:h:mm:ss" with a day or more, "h:mm:ss" with an hour or more, else "m:ss".
  static std::string FormatedDateTime(std::chrono::milliseconds timeSpan, std::string_view spliter = ":");

  // A uniformly random element; an empty list is a caller's error: logged, and an empty value given.
  template <class T>
  static T GetRandom(const std::vector<T>& list) {
    if (list.empty()) {
      engine::Log::Error("GetRandom: the list is empty");
      return T{};
    }
    return list[static_cast<size_t>(engine::Rand().Range(0, static_cast<int>(list.size())))];
  }
  template <class T>
  static void Populate(std::vector<T>& array, const T& value) {
    std::fill(array.begin(), array.end(), value);
  }
  // "[ a, b, c ]"
  template <class T>
  static std::string Print(const std::vector<T>& list) {
    std::ostringstream out;
    out << "[ ";
    for (size_t i = 0; i < list.size(); ++i) out << (i ? ", " : "") << list[i];
    out << " ]";
    return out.str();
  }
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (size_t i = list.size(); i > 1; --i) {
      const auto j = static_cast<size_t>(engine::Rand().Range(0, static_cast<int>(i)));
      std::swap(list[i - 1], list[j]);
    }
  }
  // A random index below the count; -1 for an empty list.
  template <class T>
  static int GetRandomIndex(const std::vector<T>& list) {
    if (list.empty()) return -1;
    return engine::Rand().Range(0, static_cast<int>(list.size()));
  }
  template <class T>
  static int GetRandomIndexWithout(const std::vector<T>& list, int exclusion = -1) {
    if (list.empty()) return -1;
    return RandomRangeWithout(0, static_cast<int>(list.size()), exclusion);
  }

  // Removes the first occurrence of `removeString`.
  static std::string Remove(std::string_view sourceString, std::string_view removeString);
  // Capitalises the first letter and every letter after a space (ASCII letters).
  static std::string UppercaseWords(std::string_view value);
  // The noun form for a count by the three-form plural rule ("1 монета", "3 монеты", "5 монет"),
  // formatted with {0} = number and {1} = the form.
  static std::string DeclOfNum(int number, std::string_view title1, std::string_view title2, std::string_view title5,
                               std::string_view format = "{0} {1}");

  static engine::Color RandomColor();
  static void SetToParent(engine::Transform& node, engine::Transform* parent);
  static bool RandomBool(float probability = 0.5f);
  static int RandomSign(float probability = 0.5f);
  // A random int in [min, max) other than `exclusion`.
  static int RandomRangeWithout(int min, int max, int exclusion);
  static void DestroyAllChild(engine::Transform& node);
  static int GetParentsCount(const engine::Transform& node);

  // A new texture holding the sprite's rectangle of pixels (empty without a texture).
  static engine::Texture CreateReadableTexture(const engine::Sprite& sprite);
  // A copy of the texture scaled to the new size, sampled bilinearly.
  static engine::Texture MyResize(const engine::Texture& texture, int newWidth, int newHeight);
  // The UI rectangle of the component's object, or nullptr.
  static engine::RectTransform* GetRectTransform(const engine::Component& component);
  // One edge inset of a UI rectangle: left and bottom measured inward from the parent's lower-left,
  // right and top from its upper-right.
  static engine::RectTransform& SetLeft(engine::RectTransform& rect, float value);
  static engine::RectTransform& SetRight(engine::RectTransform& rect, float value);
  static engine::RectTransform& SetTop(engine::RectTransform& rect, float value);
  static engine::RectTransform& SetBottom(engine::RectTransform& rect, float value);

  struct Segment {
    engine::Vec3 from;
    engine::Vec3 to;
  };
  // The debug line as ceil(width) parallel segments spread across `width` screen pixels; none for a
  // width of 0 or less. More than one segment needs the main camera; without one it logs the error
  // "Camera.current is null" and draws nothing. Headless, the segments are answered, not drawn.
  static std::vector<Segment> DrawLine(engine::Vec3 from, engine::Vec3 to, float width = 0);

  static engine::Vec2 Abs(engine::Vec2 v) { return glm::abs(v); }
  static engine::Vec3 Abs(engine::Vec3 v) { return glm::abs(v); }
  // Component-wise rounding to integers; halves round to the even neighbour. Values beyond the int
  // range saturate and NaN gives 0.
  static glm::ivec2 FloorToInt(engine::Vec2 v);
  static glm::ivec3 FloorToInt(engine::Vec3 v);
  static glm::ivec2 CeilToInt(engine::Vec2 v);
  static glm::ivec3 CeilToInt(engine::Vec3 v);
  static glm::ivec2 RoundToInt(engine::Vec2 v);
  static glm::ivec3 RoundToInt(engine::Vec3 v);
  static engine::Vec3 WithX(engine::Vec3 v, float x) { return {x, v.y, v.z}; }
  static engine::Vec3 WithY(engine::Vec3 v, float y) { return {v.x, y, v.z}; }
  static engine::Vec3 WithZ(engine::Vec3 v, float z) { return {v.x, v.y, z}; }
};
