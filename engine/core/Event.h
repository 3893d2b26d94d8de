#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast event. Subscribers run synchronously in the order they were added, over the set of
// subscribers as it stood when the raise began: a handler that adds or removes subscribers changes the
// next raise, not the one in progress. A subscription bound to an object (`Add(this, &Class::Method)`)
// is skipped once that object is destroyed and is removed by the same pair. Other callables get a token.
// Raising allocates nothing.
template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() = default;

  Token Add(std::function<void(Args...)> fn) {
    auto e = std::make_unique<Entry>();
    e->fn = std::move(fn);
    return Push(std::move(e));
  }

  template <class T>
  Token Add(T* owner, void (T::*method)(Args...)) {
    static_assert(std::is_base_of_v<Object, T>, "bound subscribers must be engine objects");
    auto e = std::make_unique<Entry>();
    e->fn = [owner, method](Args... a) { (owner->*method)(a...); };
    e->owner = static_cast<const Object*>(owner)->Life();
    e->bound = true;
    e->ownerPtr = owner;
    std::memcpy(e->method, &method, std::min(sizeof(method), sizeof(e->method)));
    return Push(std::move(e));
  }

  // A callable whose subscription ends when `owner` is destroyed.
  Token AddFor(const Object* owner, std::function<void(Args...)> fn) {
    auto e = std::make_unique<Entry>();
    e->fn = std::move(fn);
    e->owner = owner->Life();
    return Push(std::move(e));
  }

  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    unsigned char key[sizeof(Entry::method)] = {};
    std::memcpy(key, &method, std::min(sizeof(method), sizeof(key)));
    for (auto& e : entries_) {
      if (e->removedSeq == 0 && e->bound && e->ownerPtr == owner && std::memcmp(e->method, key, sizeof(key)) == 0) {
        MarkRemoved(*e);
        break;
      }
    }
    Compact();
  }

  void Remove(Token token) {
    for (auto& e : entries_) {
      if (e->removedSeq == 0 && e->token == token) {
        MarkRemoved(*e);
        break;
      }
    }
    Compact();
  }

  void Clear() {
    for (auto& e : entries_) MarkRemoved(*e);
    Compact();
  }

  void Invoke(Args... args) {
    if (entries_.empty()) return;
    const std::uint64_t start = ++seq_;
    const size_t count = entries_.size();
    ++depth_;
    for (size_t i = 0; i < count; ++i) {
      Entry& e = *entries_[i];
      if (e.addedSeq > start) continue;
      if (e.removedSeq != 0 && e.removedSeq < start) continue;
      if (e.owner && !e.owner->target) {
        dirty_ = true;
        continue;
      }
      e.fn(args...);
    }
    --depth_;
    Compact();
  }

  void operator()(Args... args) { Invoke(args...); }

  // Live subscribers, not counting those whose owner is gone.
  size_t Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
      return e->removedSeq == 0 && (!e->owner || e->owner->target);
    }));
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    std::function<void(Args...)> fn;
    std::shared_ptr<LifeToken> owner;
    const void* ownerPtr = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    bool bound = false;
    Token token = 0;
    std::uint64_t addedSeq = 0;
    std::uint64_t removedSeq = 0;
  };

  Token Push(std::unique_ptr<Entry> e) {
    e->addedSeq = ++seq_;
    e->token = e->addedSeq;
    Token t = e->token;
    entries_.push_back(std::move(e));
    return t;
  }

  void MarkRemoved(Entry& e) {
    if (e.removedSeq == 0) e.removedSeq = ++seq_;
    dirty_ = true;
  }

  // Entries are only erased when no raise is in progress, so a running handler never moves.
  void Compact() {
    if (depth_ != 0 || !dirty_) return;
    dirty_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return e->removedSeq != 0 || (e->owner && !e->owner->target); }),
                   entries_.end());
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t seq_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
