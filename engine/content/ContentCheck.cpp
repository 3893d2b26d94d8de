/*
 * Loads a content folder without an engine and returns the problems the library gathered. Run
 * fills a layer table of its own first, then loads the templates, scenes and sounds through one
 * library, so a template used by several scenes is read once.
 */
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/SoundLibrary.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/LayerTable.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Asset names of the .json files below `dir` ("enemies/Runner" for enemies/Runner.json), sorted.
std::vector<std::string> AssetNames(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder gives an empty list, not a problem.
  if (!fs::is_directory(dir, ec)) return names;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    fs::path rel = it->path().lexically_relative(dir);
    rel.replace_extension();
    names.push_back(rel.generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

ContentCheck::Result ContentCheck::Run(const fs::path& root, const ComponentRegistry& registry) {
  Result result;
  LayerTable layers;
  // The library keeps the address of `layers`, so the table filled next is the one it goes on
  // using.
  auto library = std::make_shared<ContentLibrary>(root, registry, layers);
  library->LoadLayerTable(layers);
  library->LoadSceneList();
  for (const std::string& name : AssetNames(root / "templates")) {
    library->LoadTemplate(name);
    // Counts files tried, including those that failed to load.
    ++result.templates;
  }
  for (const std::string& name : AssetNames(root / "scenes")) {
    library->LoadScene(name);
    ++result.scenes;
  }
  SoundLibrary sounds;
  library->LoadSounds(sounds);
  result.problems = library->Problems();
  return result;
}

}  // namespace engine
