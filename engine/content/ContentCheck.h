#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentProblem.h"

namespace engine {

class ComponentRegistry;

// Loads every file of a content folder: the layer table, the scene list, every scene in scenes/ and
// every template below templates/ (listed or not), every sound below sounds/, every theme below
// themes/ (and that each level names one that is there), and gathers what is wrong
// with them.
class ContentCheck {
 public:
  struct Result {
    std::vector<ContentProblem> problems;
    int scenes = 0;
    int templates = 0;
  };

  static Result Run(const std::filesystem::path& root, const ComponentRegistry& registry);
};

}  // namespace engine
