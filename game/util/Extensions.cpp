#include "game/util/Extensions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Engine.h"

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
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
      dateTime.time_since_epoch());
  // Truncates toward zero like a division of the tick count.
  return (sinceEpoch.count() + kSecondsFromYearOneToEpoch * 10000000) / 10000000;
}

std::string Extensions::FormatedDateTime(std::chrono::milliseconds timeSpan, std::string_view spliter) {
  const bool negative = timeSpan.count() < 0;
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
  const std::string_view forms[] = {title5, title1, title2, title2, title2, title5};
  const long long lastTwo = magnitude % 100;
  const long long last = magnitude % 10;
  const std::string_view title = (lastTwo > 4 && lastTwo < 20) ? title5 : forms[last < 5 ? last : 5];

  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 3, "{0}") == 0) {
      out += std::to_string(number);
      i += 2;
    } else if (format.compare(i, 3, "{1}") == 0) {
      out += title;
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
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

int Extensions::RandomSign(float probability) {
  return engine::Rand().Value() < std::clamp(probability, 0.0f, 1.0f) ? -1 : 1;
}

int Extensions::RandomRangeWithout(int min, int max, int exclusion) {
  // Only an exclusion inside [min, max) narrows the draw; one equal to max is already out of range.
  if (exclusion < min || exclusion >= max) return engine::Rand().Range(min, max);
  if (max - min <= 1) {
    engine::Log::Warning("RandomRangeWithout: every value of the range is excluded");
    return min;
  }
  const int drawn = engine::Rand().Range(min, max - 1);
  return drawn >= exclusion ? drawn + 1 : drawn;
}

void Extensions::DestroyAllChild(engine::Transform& node) {
  engine::Engine& e = node.gameObject().engine();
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
double Round(float x) { return std::nearbyint(static_cast<double>(x)); }

}  // namespace

glm::ivec2 Extensions::FloorToInt(engine::Vec2 v) { return Each(v, Floor); }
glm::ivec3 Extensions::FloorToInt(engine::Vec3 v) { return Each(v, Floor); }
glm::ivec2 Extensions::CeilToInt(engine::Vec2 v) { return Each(v, Ceil); }
glm::ivec3 Extensions::CeilToInt(engine::Vec3 v) { return Each(v, Ceil); }
glm::ivec2 Extensions::RoundToInt(engine::Vec2 v) { return Each(v, Round); }
glm::ivec3 Extensions::RoundToInt(engine::Vec3 v) { return Each(v, Round); }
