#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentProblem.h"

namespace engine {
class ContentLibrary;
struct TemplateNode;
}  // namespace engine

// What makes a content folder playable: its scene list names the main scene and then the levels, and
// a level is a scene with a LevelController (which brings in the hero). A list of the main scene
// alone, or of levels none of which has a controller, boots to a menu where nothing can ever happen.
namespace playable_levels {

// Problems of the scene list `names` (main scene first): none when at least one level is listed.
std::vector<engine::ContentProblem> ListProblems(const std::vector<std::string>& names);

// Problems of the levels themselves, loading each listed level scene through `library`: every level
// scene that loads but holds no LevelController, and the list itself when no level is playable. A scene
// that does not load is left to the library's own report.
std::vector<engine::ContentProblem> LevelProblems(engine::ContentLibrary& library,
                                                  const std::vector<std::string>& names);

// Whether any object of the tree carries a component of the registered type `type`.
bool Holds(const engine::TemplateNode& node, const std::string& type);

}  // namespace playable_levels
