#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One property value of an analytics event: a flag, a whole number, a real number or a text.
class AnalyticsValue {
 public:
  using Storage = std::variant<bool, std::int64_t, double, std::string>;

  AnalyticsValue() : value_(std::int64_t{0}) {}
  AnalyticsValue(bool v) : value_(v) {}
  AnalyticsValue(int v) : value_(std::int64_t{v}) {}
  AnalyticsValue(long v) : value_(static_cast<std::int64_t>(v)) {}
  AnalyticsValue(long long v) : value_(static_cast<std::int64_t>(v)) {}
  AnalyticsValue(float v) : value_(static_cast<double>(v)) {}
  AnalyticsValue(double v) : value_(v) {}
  AnalyticsValue(const char* v) : value_(std::string(v ? v : "")) {}
  AnalyticsValue(std::string_view v) : value_(std::string(v)) {}
  AnalyticsValue(std::string v) : value_(std::move(v)) {}

  const Storage& Get() const { return value_; }
  friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

 private:
  Storage value_;
};

// An event's properties, in the order they were put in (that order is kept in the queue and upload).
// Putting a key again replaces its value in place.
class AnalyticsProperties {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsProperties() = default;
  AnalyticsProperties(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) Put(e.first, e.second);
  }

  AnalyticsProperties& Put(std::string_view key, AnalyticsValue value) {
    for (auto& e : entries_) {
      if (e.first == key) {
        e.second = std::move(value);
        return *this;
      }
    }
    entries_.emplace_back(std::string(key), std::move(value));
    return *this;
  }
  const AnalyticsValue* Find(std::string_view key) const {
    for (const auto& e : entries_) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }
  const std::vector<Entry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }
  friend bool operator==(const AnalyticsProperties&, const AnalyticsProperties&) = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
