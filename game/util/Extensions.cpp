/*
 * Implements helpers for engine objects, texts, random draws, textures, UI rectangles and debug
 * lines, without state of their own. The random helpers draw from the engine's shared source, so
 * the order of calls affects later results. The edge setters read both corners through Offsets,
 * replace one coordinate and write size and position back through SetOffsets. The integer
 * conversions go through Each, which rounds and then saturates each component.
 */
#include "game/util/Extensions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/util/Placeholders.h"

void Extensions::SetActive(engine::GameObject& gameObject) { gameObject.SetActive(true); }
void Extensions::SetInactive(engine::GameObject& gameObject) { gameObject.SetActive(false); }

void Extensions::SetActive(engine::Component& component) {
  if (engine::GameObject* go = component.gameObject()) go->SetActive(true);
}

void Extensions::SetInactive(engine::Component& component) {
  if (engine::GameObject* go = component.gameObject()) go->SetActive(false);
}

std::int64_t Extensions::InSeconds(std::chrono::system_clock::time_point dateTime) {
  constexpr std::int64_t kSecondsFromYearOneToEpoch = 62135596800;
  // The offset is added before dividing, so a time shortly before 1970 is still a positive count
  // and truncation drops its fraction downward: half a second before the epoch gives 62135596799.
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
      dateTime.time_since_epoch());
  // Truncates toward zero like a division of the tick count.
  return (sinceEpoch.count() + kSecondsFromYearOneToEpoch * 10000000) / 10000000;
}

std::string Extensions::FormatedDateTime(std::chrono::milliseconds timeSpan, std::string_view spliter) {
  const bool negative = timeSpan.count() < 0;
  // Negating in unsigned arithmetic keeps the most negative count from overflowing.
  const std::uint64_t ms =
      negative ? 0 - static_cast<std::uint64_t>(timeSpan.count()) : static_cast<std::uint64_t>(timeSpan.count());
  const auto total = static_cast<std::int64_t>(ms / 1000);
  const std::int64_t days = total / 86400;
  const std::int64_t hours = total / 3600 % 24;
  const std::int64_t minutes = total / 60 % 60;
  const std::int64_t seconds = total % 60;
  auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  const std::string sep(spliter);
  std::string out;
  // The leading unit is not padded, nor are the hours after days: 90061 s gives "1:1:01:01", 3725
  // s gives "1:02:05" and 65 s gives "1:05".
  if (days >= 1) {
    out = std::to_string(days) + sep + std::to_string(hours) + sep + two(minutes) + sep + two(seconds);
  } else if (hours >= 1) {
    out = std::to_string(hours) + sep + two(minutes) + sep + two(seconds);
  } else {
    out = std::to_string(minutes) + sep + two(seconds);
  }
  return negative ? "-" + out : out;
}

std::string Extensions::Remove(std::string_view sourceString, std::string_view removeString) {
  std::string out(sourceString);
  if (removeString.empty()) return out;
  const size_t at = out.find(removeString);
  if (at != std::string::npos) out.erase(at, removeString.size());
  return out;
}

std::string Extensions::UppercaseWords(std::string_view value) {
  std::string out(value);
  auto upper = [](char& c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  };
  if (!out.empty()) upper(out[0]);
  for (size_t i = 1; i < out.size(); ++i) {
    if (out[i - 1] == ' ') upper(out[i]);
  }
  return out;
}

std::string Extensions::DeclOfNum(int number, std::string_view title1, std::string_view title2, std::string_view title5,
                                  std::string_view format) {
  // The rule reads the last digits, so a negative count takes the form of its magnitude.
  const long long magnitude = std::llabs(static_cast<long long>(number));
  // Indexed by the last digit, with 5 to 9 sharing the final slot; 0 takes title5.
  const std::string_view forms[] = {title5, title1, title2, title2, title2, title5};
  const long long lastTwo = magnitude % 100;
  const long long last = magnitude % 10;
  // The teens override the last digit: 12 takes title5, while 22 takes title2 and 21 takes title1.
  const std::string_view title = (lastTwo > 4 && lastTwo < 20) ? title5 : forms[last < 5 ? last : 5];

  return Placeholders::Fill(format, {std::to_string(number), title});
}

engine::Color Extensions::RandomColor() {
  auto& r = engine::Rand();
  const float red = r.Value();
  const float green = r.Value();
  const float blue = r.Value();
  return {red, green, blue, 1.0f};
}

void Extensions::SetToParent(engine::Transform& node, engine::Transform* parent) {
  node.SetParent(parent, false);
  node.LocalPosition(engine::Vec3(0.0f));
  node.LocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

bool Extensions::RandomBool(float probability) { return engine::Rand().Value() < std::clamp(probability, 0.0f, 1.0f); }

// The probability belongs to -1, not to 1: a draw below it gives -1, so raising it makes negative
// signs likelier.
int Extensions::RandomSign(float probability) {
  return engine::Rand().Value() < std::clamp(probability, 0.0f, 1.0f) ? -1 : 1;
}

int Extensions::RandomRangeWithout(int min, int max, int exclusion) {
  // Only an exclusion inside [min, max) narrows the draw; one equal to max is already out of range.
  if (exclusion < min || exclusion >= max) return engine::Rand().Range(min, max);
  // The exclusion lies inside the range here, so a width of 1 leaves no other value; min, the
  // excluded value itself, is returned after the warning.
  if (max - min <= 1) {
    engine::Log::Warning("RandomRangeWithout: every value of the range is excluded");
    return min;
  }
  // Draws from a range one shorter and shifts results at or above the exclusion up by one, so no
  // redraw is needed. For min 0, max 5 and exclusion 2, a draw of 1 stays 1, while 2 and 3 become
  // 3 and 4.
  const int drawn = engine::Rand().Range(min, max - 1);
  return drawn >= exclusion ? drawn + 1 : drawn;
}

void Extensions::DestroyAllChild(engine::Transform& node) {
  engine::Engine& e = node.gameObject().engine();
  // The list is copied first so that destroying children cannot change the sequence being walked.
  const std::vector<engine::Transform*> children = node.Children();
  for (engine::Transform* child : children) e.Destroy(child->gameObject());
}

int Extensions::GetParentsCount(const engine::Transform& node) {
  int count = 0;
  for (const engine::Transform* t = node.Parent(); t; t = t->Parent()) ++count;
  return count;
}

namespace {

int SaturatingInt(double v) {
  // NaN fails the ordered comparisons below, so it must be caught first; otherwise it would reach
  // the cast, which is undefined for values that int cannot hold.
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

template <class F>
glm::ivec2 Each(engine::Vec2 v, F f) {
  return {SaturatingInt(f(v.x)), SaturatingInt(f(v.y))};
}

template <class F>
glm::ivec3 Each(engine::Vec3 v, F f) {
  return {SaturatingInt(f(v.x)), SaturatingInt(f(v.y)), SaturatingInt(f(v.z))};
}

double Floor(float x) { return std::floor(static_cast<double>(x)); }
double Ceil(float x) { return std::ceil(static_cast<double>(x)); }
// nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives 4.
double Round(float x) { return std::nearbyint(static_cast<double>(x)); }

}  // namespace

glm::ivec2 Extensions::FloorToInt(engine::Vec2 v) { return Each(v, Floor); }
glm::ivec3 Extensions::FloorToInt(engine::Vec3 v) { return Each(v, Floor); }
glm::ivec2 Extensions::CeilToInt(engine::Vec2 v) { return Each(v, Ceil); }
glm::ivec3 Extensions::CeilToInt(engine::Vec3 v) { return Each(v, Ceil); }
glm::ivec2 Extensions::RoundToInt(engine::Vec2 v) { return Each(v, Round); }
glm::ivec3 Extensions::RoundToInt(engine::Vec3 v) { return Each(v, Round); }

engine::Texture Extensions::CreateReadableTexture(const engine::Sprite& sprite) {
  const engine::PixelRect& r = sprite.Rect();
  engine::Texture out(sprite.GetTexture() ? r.width : 0, sprite.GetTexture() ? r.height : 0);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) out.SetPixel(x, y, sprite.GetPixel(x, y));
  }
  return out;
}

engine::Texture Extensions::MyResize(const engine::Texture& texture, int newWidth, int newHeight) {
  engine::Texture out(newWidth, newHeight, texture.Format());
  if (texture.Empty()) return out;
  const float sx = static_cast<float>(texture.Width()) / static_cast<float>(std::max(out.Width(), 1));
  const float sy = static_cast<float>(texture.Height()) / static_cast<float>(std::max(out.Height(), 1));
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      // Pixel centres map onto pixel centres; reads past the edge take the edge pixel.
      const float u = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
      const float v = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
      // floor, not a plain cast, because u can be below 0: widening 2 pixels to 4 gives u = -0.25
      // at x = 0, hence x0 = -1 and fx = 0.75. A cast would give x0 = 0 and a negative weight.
      const int x0 = static_cast<int>(std::floor(u));
      const int y0 = static_cast<int>(std::floor(v));
      const float fx = u - static_cast<float>(x0);
      const float fy = v - static_cast<float>(y0);
      const engine::Color bottom = engine::Color::Lerp(texture.GetPixel(x0, y0), texture.GetPixel(x0 + 1, y0), fx);
      const engine::Color top = engine::Color::Lerp(texture.GetPixel(x0, y0 + 1), texture.GetPixel(x0 + 1, y0 + 1), fx);
      out.SetPixel(x, y, engine::Color::Lerp(bottom, top, fy));
    }
  }
  return out;
}

engine::RectTransform* Extensions::GetRectTransform(const engine::Component& component) {
  return component.GetComponent<engine::RectTransform>();
}

namespace {

// The insets of a rectangle from its anchors: lower-left and upper-right corner offsets.
void Offsets(const engine::RectTransform& rect, engine::Vec2& offsetMin, engine::Vec2& offsetMax) {
  const engine::Vec2 position = rect.AnchoredPosition();
  // The pivot fraction splits the size around the anchored position: position 10, width 100 and
  // pivot 0.5 give a minimum of -40 and a maximum of 60.
  offsetMin = position - rect.SizeDelta() * rect.Pivot();
  offsetMax = position + rect.SizeDelta() * (engine::Vec2(1.0f) - rect.Pivot());
}

engine::RectTransform& SetOffsets(engine::RectTransform& rect, engine::Vec2 offsetMin, engine::Vec2 offsetMax) {
  const engine::Vec2 size = offsetMax - offsetMin;
  rect.SizeDelta(size);
  rect.AnchoredPosition(offsetMin + size * rect.Pivot());
  return rect;
}

}  // namespace

engine::RectTransform& Extensions::SetLeft(engine::RectTransform& rect, float value) {
  engine::Vec2 lo, hi;
  Offsets(rect, lo, hi);
  // The right edge stays put, so size and position both change: setting 0 on a rectangle from -40
  // to 60 gives width 60 and, with pivot 0.5, position 30.
  return SetOffsets(rect, {value, lo.y}, hi);
}

engine::RectTransform& Extensions::SetRight(engine::RectTransform& rect, float value) {
  engine::Vec2 lo, hi;
  Offsets(rect, lo, hi);
  // Negated because upper-right offsets grow outward: an inset of 20 is stored as -20.
  return SetOffsets(rect, lo, {-value, hi.y});
}

engine::RectTransform& Extensions::SetTop(engine::RectTransform& rect, float value) {
  engine::Vec2 lo, hi;
  Offsets(rect, lo, hi);
  return SetOffsets(rect, lo, {hi.x, -value});
}

engine::RectTransform& Extensions::SetBottom(engine::RectTransform& rect, float value) {
  engine::Vec2 lo, hi;
  Offsets(rect, lo, hi);
  return SetOffsets(rect, {lo.x, value}, hi);
}

std::vector<Extensions::Segment> Extensions::DrawLine(engine::Vec3 from, engine::Vec3 to, float width) {
  // Written as a negated comparison so that NaN also gives no segments.
  if (!(width > 0.0f)) return {};
  // Caps the number of segments at 1024; a greater width still spreads them over its full extent,
  // farther apart.
  const float count = std::ceil(std::min(width, 1024.0f));
  // One segment needs no camera, and returning here keeps n - 1 below from being 0.
  if (count <= 1.0f) return {{from, to}};
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) {
    engine::Log::Error("Camera.current is null");
    return {};
  }
  // Spread the copies across the line's screen-space normal, `width` pixels in all.
  const engine::Vec3 a = camera->WorldToScreenPoint(from);
  const engine::Vec3 b = camera->WorldToScreenPoint(to);
  // The screen direction turned by 90 degrees, (dx, dy) to (dy, -dx). When both ends project to
  // the same point the length is 0, and a fixed vertical direction avoids the division.
  engine::Vec2 normal(b.y - a.y, a.x - b.x);
  const float length = glm::length(normal);
  normal = length > 0.0f ? normal / length : engine::Vec2(0.0f, 1.0f);
  std::vector<Segment> out;
  const int n = static_cast<int>(count);
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Offsets run from minus half the width to plus half: width 2.5 gives three segments at -1.25,
    // 0 and 1.25.
    const float offset = (static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f) * width;
    const engine::Vec3 shift(normal * offset, 0.0f);
    out.push_back({camera->ScreenToWorldPoint(a + shift), camera->ScreenToWorldPoint(b + shift)});
  }
  return out;
}
