/*
 * Checks a scene list in two stages: first that it names a level at all, then, by loading each
 * level, that its object tree holds a controller. Findings are returned as values, and an empty
 * result means no problem was found.
 */
#include "game/flow/PlayableLevels.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Template.h"

namespace playable_levels {

namespace {
constexpr const char* kListFile = "scenes.json";
constexpr const char* kController = "LevelController";
}  // namespace

std::vector<engine::ContentProblem> ListProblems(const std::vector<std::string>& names) {
  // The first name is the main scene, so two names are the least that include a level.
  if (names.size() >= 2) return {};
  const std::string main = names.empty() ? std::string("the main scene") : "the main scene '" + names.front() + "'";
  return {{kListFile, "-", "scenes", "lists no level after " + main + ": there is nothing to play"}};
}

bool Holds(const engine::TemplateNode& node, const std::string& type) {
  for (const engine::ComponentRecipe& recipe : node.components) {
    if (recipe.type == type) return true;
  }
  // Searches depth first and stops at the first match, so a controller may sit at any depth.
  for (const engine::TemplateNode& child : node.children) {
    if (Holds(child, type)) return true;
  }
  return false;
}

std::vector<engine::ContentProblem> LevelProblems(engine::ContentLibrary& library,
                                                  const std::vector<std::string>& names) {
  std::vector<engine::ContentProblem> problems = ListProblems(names);
  // A list without levels is reported once, and no scene is loaded for it.
  if (!problems.empty()) return problems;
  bool anyPlayable = false;
  bool anyLoaded = false;
  for (size_t i = 1; i < names.size(); ++i) {
    const engine::TemplatePtr scene = library.LoadScene(names[i]);
    if (!scene) continue;
    anyLoaded = true;
    if (Holds(scene->Root(), kController)) {
      anyPlayable = true;
    } else {
      problems.push_back({"scenes/" + names[i] + ".json", "-", "-",
                          "a level of the scene list without a LevelController: the hero never comes"});
    }
  }
  // If no scene loaded, nothing is known about the levels and the list is not blamed. Two loaded
  // levels without a controller give three problems: one each and this one.
  if (anyLoaded && !anyPlayable) {
    problems.push_back({kListFile, "-", "scenes", "lists no playable level (a scene with a LevelController)"});
  }
  return problems;
}

}  // namespace playable_levels
