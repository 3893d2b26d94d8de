#pragma once

#include <utility>

#include "engine/core/Event.h"

namespace stored_value_detail {
// Asks the save system for a throttled write; skipped (with a warning) while there is none.
void RequestSave();
}  // namespace stored_value_detail

// One persisted value of the save document. Writing a different value asks the save system for a
// write, then raises OnValueChanged; writing the value it already holds does nothing.
template <class T>
class StoredValue {
 public:
  // Parameterless: the type's own empty value (0, false, an empty list).
  StoredValue() : value_() {}
  // With a value: stores it without asking for a save or raising the event.
  explicit StoredValue(T value) : value_(std::move(value)) {}

  StoredValue(const StoredValue&) = delete;
  StoredValue& operator=(const StoredValue&) = delete;

  const T& Value() const { return value_; }
  void Value(T v) {
    if (value_ == v) return;
    value_ = std::move(v);
    stored_value_detail::RequestSave();  // the save request comes before the event
    OnValueChanged.Invoke(value_);
  }

  // For changes made inside the value (appending to a list). They bypass the setter: nothing is
  // saved and no event is raised until the caller asks for it (SLS::Save()).
  T& Mutable() { return value_; }

  engine::Event<T> OnValueChanged;

 private:
  T value_;
};
