#pragma once

#include <typeinfo>
#include <unordered_map>

namespace engine {

// dynamic_cast<T*>(c) for components, remembering per concrete class whether it is a T at all.
// Looking for one type over a whole scene asks the same question of the same few dozen classes
// thousands of times, and a failing dynamic_cast walks the class tree (comparing type names) every time.
// The answer for a class never changes; a class seen through two different type records (one per
// shared library) is simply asked again.
template <class T, class Base>
T* ComponentCast(Base* c) {
  if (!c) return nullptr;
  thread_local std::unordered_map<const std::type_info*, bool> isA;
  const std::type_info* type = &typeid(*c);
  auto it = isA.find(type);
  if (it != isA.end() && !it->second) return nullptr;
  T* t = dynamic_cast<T*>(c);
  if (it == isA.end()) isA.emplace(type, t != nullptr);
  return t;
}

}  // namespace engine
