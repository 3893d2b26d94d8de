#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

namespace engine {

class ComponentRegistry;
class Engine;
class GameObject;
class LayerTable;
class SoundLibrary;
class ThemeLibrary;

// Reads the content folder: the scene list (scenes.json), scenes (scenes/NAME.json), templates
// (templates/NAME.json) and the layer table (layers.json). Every file is checked whole when it loads;
// a file with any problem is refused, and Problems() names file, object path and field of each.
// Templates and scenes are read once and kept. Nothing outside the root folder is ever read.
//
// The library keeps references to the registry and the layer table it was given: both must outlive it
// (the engine's own registry and layer table do, for the scene list the library installs).
class ContentLibrary : public std::enable_shared_from_this<ContentLibrary> {
 public:
  ContentLibrary(std::filesystem::path root, const ComponentRegistry& registry, const LayerTable& layers);

  const std::filesystem::path& Root() const { return root_; }
  const ComponentRegistry& Registry() const { return *registry_; }
  const LayerTable& Layers() const { return *layers_; }

  // The template `templates/NAME.json`, or null when it cannot be loaded.
  TemplatePtr LoadTemplate(const std::string& name);
  // The scene `scenes/NAME.json` as a template whose root stands for the scene and whose children are
  // the scene's root objects; null when it cannot be loaded. InstantiateScene builds it.
  TemplatePtr LoadScene(const std::string& name);
  // The scene names of scenes.json in order (main scene first); empty when the list is refused.
  std::optional<std::vector<std::string>> LoadSceneList();

  // Fills `table` (the table this library reads layer names from, as a rule) from layers.json.
  bool LoadLayerTable(LayerTable& table);

  // The same from text, for tests and tools; `file` names the text in problems.
  TemplatePtr ParseTemplate(const std::string& file, std::string_view text);
  TemplatePtr ParseScene(const std::string& file, std::string_view text);
  bool ParseLayerTable(const std::string& file, std::string_view text, LayerTable& table);
  std::optional<std::vector<std::string>> ParseSceneList(const std::string& file, std::string_view text);

  // Loads layers.json into the engine's layer table and installs scenes.json as the engine's scene
  // list, each entry building its scene through this library. False (with problems) when either is
  // refused or the list names a scene file that does not exist. The sounds go to the engine's audio
  // system; a refused sound file is logged and the game goes on without that sound.
  bool InstallInto(Engine& engine);

  // Adds every sound file below sounds/ (sounds/NAME.json is the sound NAME) to `sounds`; a refused file
  // is reported and left out, so that sound stays silent. Answers how many sounds were added.
  int LoadSounds(SoundLibrary& sounds);
  // Reads every theme below themes/ into `themes`; a refused file is a problem (file and field) and is
  // left out. Returns how many were read.
  int LoadThemes(ThemeLibrary& themes);
  // Adds every loop below music/ (music/NAME.json, engine/audio/MusicRecipe.h) to `sounds` as the sound
  // "music/NAME"; a refused file is a problem and stays silent. Returns how many were added.
  int LoadMusic(SoundLibrary& sounds);

  // Builds a loaded scene into the active scene: its root objects become root objects of the scene.
  static void InstantiateScene(Engine& engine, const Template& scene);

  const std::vector<ContentProblem>& Problems() const { return problems_; }
  void ClearProblems() { problems_.clear(); }
  void Report(ContentProblem problem) { problems_.push_back(std::move(problem)); }

  // The parsed document of a template that loaded cleanly (scenes place copies of it), or null.
  const nlohmann::json* TemplateDocument(const std::string& name) const;

  // Limits that keep a hostile or broken file from exhausting the stack or memory.
  static constexpr size_t kMaxFileBytes = 8u * 1024u * 1024u;
  static constexpr int kMaxDepth = 64;
  static constexpr size_t kMaxObjects = 100000;

 private:
  struct TemplateEntry {
    TemplatePtr tmpl;
    std::shared_ptr<const nlohmann::json> document;
    bool loading = false;
    bool failed = false;
  };

  // Reads `relative` (already checked) below the root; false with a problem for `file` otherwise.
  bool ReadText(const std::string& relative, std::string& out);
  TemplatePtr ParseTemplateDocument(const std::string& name, const std::string& file, std::string_view text,
                                    std::shared_ptr<const nlohmann::json>* keep);

  std::filesystem::path root_;
  const ComponentRegistry* registry_;
  const LayerTable* layers_;
  std::map<std::string, TemplateEntry, std::less<>> templates_;
  std::map<std::string, TemplatePtr, std::less<>> scenes_;
  std::vector<std::string> loadingChain_;
  std::vector<ContentProblem> problems_;
};

}  // namespace engine
