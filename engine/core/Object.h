#pragma once

#include <memory>

namespace engine {

class Object;

// Shared by an object and every weak reference to it. The object clears `target` when it goes away,
// so a reference can tell that its target is gone without ever touching freed memory.
struct LifeToken {
  Object* target = nullptr;
};

// Base of everything that weak references can point at: scene objects and components.
class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
  virtual ~Object() { life_->target = nullptr; }

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
