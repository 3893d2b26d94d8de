/*
 * Puts a content folder through the ContentLibrary loaders and gathers the problems they record,
 * then adds two cross-checks that need several files at once. Run loads the layer table first,
 * then scenes and templates, then sounds, music and themes into local libraries. With those filled
 * it can tell whether a theme's music exists and, through CheckThemeNames, whether a scene's level
 * theme exists. The results of loading are dropped at the end; what remains is the problem list
 * and two counts.
 */
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/audio/SoundLibrary.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/LayerTable.h"
#include "engine/render/ThemeLibrary.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Asset names of the .json files below `dir` ("enemies/Runner" for enemies/Runner.json), sorted.
std::vector<std::string> AssetNames(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder gives an empty list and no problem.
  if (!fs::is_directory(dir, ec)) return names;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    fs::path rel = it->path().lexically_relative(dir);
    rel.replace_extension();
    names.push_back(rel.generic_string());
  }
  // Directory iteration has no fixed order, so sorting keeps the order of loading, and with it the
  // order of the problems, the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// Every level theme component of a scene file names a theme the content holds.
void CheckThemeNames(const fs::path& root, const std::string& scene, const ThemeLibrary& themes,
                     std::vector<ContentProblem>& problems) {
  const std::string file = "scenes/" + scene + ".json";
  std::ifstream in(root / file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Parses without exceptions. A scene that is broken or has no object list adds nothing here,
  // because Run has already put the same file through LoadScene.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return;
  // The lambda receives itself as `self` so that it can recurse into children. Paths grow on the
  // way down: a "Door" below "Walls" below "Level" is reported as "Level/Walls/Door", and an
  // object without a name shows as "?".
  auto walk = [&](auto& self, const nlohmann::json& object, const std::string& parent) -> void {
    if (!object.is_object()) return;
    const std::string name =
        object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : std::string("?");
    const std::string path = parent.empty() ? name : parent + "/" + name;
    if (const auto it = object.find("components"); it != object.end() && it->is_array()) {
      for (const nlohmann::json& c : *it) {
        if (!c.is_object() || c.value("type", std::string()) != "LevelTheme") continue;
        const auto theme = c.find("_theme");
        if (theme == c.end() || !theme->is_string()) continue;  // the scene's own check reports the kind
        const std::string wanted = theme->get<std::string>();
        if (!themes.Find(wanted)) {
          problems.push_back({file, path, "LevelTheme._theme",
                              "names the theme '" + wanted + "', which the content does not hold (themes/" + wanted +
                                  ".json is missing or refused)"});
        }
      }
    }
    if (const auto it = object.find("children"); it != object.end() && it->is_array()) {
      for (const nlohmann::json& child : *it) self(self, child, path);
    }
  };
  for (const nlohmann::json& object : doc["objects"]) walk(walk, object, "");
}

}  // namespace

ContentCheck::Result ContentCheck::Run(const fs::path& root, const ComponentRegistry& registry) {
  Result result;
  // Declared before the library, which keeps its address, so that it is destroyed after it.
  LayerTable layers;
  auto library = std::make_shared<ContentLibrary>(root, registry, layers);
  library->LoadLayerTable(layers);
  library->LoadSceneList();
  for (const std::string& name : AssetNames(root / "templates")) {
    library->LoadTemplate(name);
    // Counts files tried, including those that were refused.
    ++result.templates;
  }
  for (const std::string& name : AssetNames(root / "scenes")) {
    library->LoadScene(name);
    ++result.scenes;
  }
  SoundLibrary sounds;
  library->LoadSounds(sounds);
  library->LoadMusic(sounds);
  ThemeLibrary themes;
  library->LoadThemes(themes);
  // This is a copy, so the cross-checks below add to the result and leave the library's own list
  // alone.
  result.problems = library->Problems();
  for (const auto& [name, theme] : themes.All()) {
    if (!theme.music.empty() && !sounds.Find("music/" + theme.music)) {
      result.problems.push_back({"themes/" + name + ".json", "", "music",
                                 "names the music '" + theme.music + "', which the content does not hold (music/" +
                                     theme.music + ".json is missing or refused)"});
    }
  }
  for (const std::string& name : AssetNames(root / "scenes")) CheckThemeNames(root, name, themes, result.problems);
  return result;
}

}  // namespace engine
