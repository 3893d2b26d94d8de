#pragma once

#include <cstddef>
#include <string>
#include <typeindex>

#include "engine/core/Template.h"

namespace engine {

// What a field's reader may ask of the file being loaded: references by path inside the same file,
// templates by asset name, layers by name. Each answers false after Fail() when it cannot.
class FieldResolver {
 public:
  virtual ~FieldResolver() = default;

  virtual bool ResolveObject(const std::string& path, const TemplateNode*& node) = 0;
  // The first component on the object at `path` that is a `type` (or derives from it).
  virtual bool ResolveComponent(const std::string& path, std::type_index type, const TemplateNode*& node,
                                size_t& index) = 0;
  virtual bool ResolveTemplate(const std::string& name, TemplatePtr& out) = 0;
  virtual bool ResolveLayer(const std::string& name, int& layer) = 0;

  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }
  std::string error;
};

}  // namespace engine
