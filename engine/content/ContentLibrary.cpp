/*
 * Turns the files of a content folder into templates, scenes, layer tables, sounds, music and
 * themes. Loaders that take a name or a fixed file go through ReadText, which guards the path and
 * size, and hand the text to a parser; failures go to Report and come back as null, nullopt, false
 * or a skipped file. Templates and scenes are cached by name, failures included, so a bad file is
 * read once. InstallInto connects the library to an engine: layers and scene list first, since
 * either can stop it, then sounds, music and themes, whose problems are just logged. Scenes
 * themselves load when the engine runs their list entry.
 */
#include "engine/content/ContentLibrary.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicRecipe.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/ContentPath.h"
#include "engine/content/JsonDocument.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Log.h"
#include "engine/render/Theme.h"
#include "engine/render/ThemeLibrary.h"

namespace engine {

namespace fs = std::filesystem;

// Registry and layer table are kept by address, so both must outlive the library. A table filled
// after construction is seen here too.
ContentLibrary::ContentLibrary(fs::path root, const ComponentRegistry& registry, const LayerTable& layers)
    : root_(std::move(root)), registry_(&registry), layers_(&layers) {}

// Reads a file given by its path relative to the root. `out` is written on success alone; on
// failure one problem is reported and false returned. The checks run from cheap to costly, and the
// content is read last.
bool ContentLibrary::ReadText(const std::string& relative, std::string& out) {
  const std::string refusal = ContentPath::Refusal(relative);
  if (!refusal.empty()) {
    Report({relative, "", "", "refused: " + refusal});
    return false;
  }
  std::error_code ec;
  const fs::path full = root_ / relative;
  // status follows links, so the checks below judge the file a link points to.
  const fs::file_status st = fs::status(full, ec);
  if (ec || !fs::exists(st)) {
    Report({relative, "", "", "file does not exist"});
    return false;
  }
  if (!fs::is_regular_file(st)) {
    Report({relative, "", "", "is not a regular file"});
    return false;
  }
  // A link inside the folder may still point out of it.
  const fs::path canonRoot = fs::weakly_canonical(root_, ec);
  // Both paths have their links resolved before they are compared. With the root at /game/content,
  // a link leading to /game/other/a.json gives "../other/a.json", whose first part is "..", and is
  // refused. An empty relative path means that the two share no root.
  const fs::path canonFile = ec ? fs::path() : fs::weakly_canonical(full, ec);
  const fs::path inside = ec ? fs::path() : canonFile.lexically_relative(canonRoot);
  if (ec || inside.empty() || *inside.begin() == "..") {
    Report({relative, "", "", "refused: the file lies outside the content folder"});
    return false;
  }
  // The size is checked before reading, so that an oversized file is never pulled into memory.
  const auto size = fs::file_size(full, ec);
  if (ec || size > kMaxFileBytes) {
    Report({relative, "", "", "file is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB"});
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  // A file that could not be opened leaves the stream failed without end-of-file, which is caught
  // here. An empty file passes and gives an empty text, leaving the verdict to the parser.
  if (!in && !in.eof()) {
    Report({relative, "", "", "file could not be read"});
    return false;
  }
  out = buf.str();
  return true;
}

// Loads a template once and then answers from the cache. An entry is in one of four states: new,
// loading, made or failed. A failed one answers null without a second report, and a refused name
// gets no entry at all.
TemplatePtr ContentLibrary::LoadTemplate(const std::string& name) {
  const std::string file = "templates/" + name + ".json";
  const std::string refusal = ContentPath::Refusal(name);
  if (!refusal.empty()) {
    Report({name, "", "", "template name refused: " + refusal});
    return nullptr;
  }
  TemplateEntry& entry = templates_[name];
  if (entry.tmpl) return entry.tmpl;
  if (entry.failed) return nullptr;
  // Meeting an entry that is still loading means that the template was reached again from inside
  // its own loading. If A refers to B and B back to A, the chain holds A and B, and the message
  // ends in "A -> B -> A".
  if (entry.loading) {
    std::string chain;
    for (auto& n : loadingChain_) chain += n + " -> ";
    Report({file, "", "", "templates refer to each other in a cycle: " + chain + name});
    return nullptr;
  }
  entry.loading = true;
  loadingChain_.push_back(name);
  std::string text;
  TemplatePtr made;
  std::shared_ptr<const nlohmann::json> doc;
  if (ReadText(file, text)) made = ParseTemplateDocument(name, file, text, &doc);
  loadingChain_.pop_back();
  // The map may have grown while loading; look the entry up again.
  TemplateEntry& done = templates_[name];
  done.loading = false;
  done.tmpl = made;
  // The document is kept just for a template that was made, so that TemplateDocument never offers
  // the JSON of a refused one.
  done.document = made ? doc : nullptr;
  done.failed = !made;
  return made;
}

// Looks the document up without loading anything: null for a name not loaded yet, still loading or
// refused. The pointer refers to the library's own copy, so it must not be used after the library
// is gone.
const nlohmann::json* ContentLibrary::TemplateDocument(const std::string& name) const {
  const auto it = templates_.find(name);
  return it == templates_.end() || !it->second.document ? nullptr : it->second.document.get();
}

TemplatePtr ContentLibrary::ParseTemplateDocument(const std::string& name, const std::string& file,
                                                  std::string_view text, std::shared_ptr<const nlohmann::json>* keep) {
  JsonDocument::Result parsed = JsonDocument::Parse(text);
  if (!parsed.ok) {
    Report({file, "", "", parsed.error});
    return nullptr;
  }
  auto doc = std::make_shared<const nlohmann::json>(std::move(parsed.value));
  TemplateReader reader(*this, file);
  std::shared_ptr<Template> made;
  // Exceptions become a report here. One that escaped would skip the clean-up in LoadTemplate,
  // leaving the entry marked as loading and its name on the chain, and the next request would look
  // like a cycle.
  try {
    made = reader.ReadTemplate(name, *doc);
  } catch (const std::exception& e) {
    Report({file, "", "", std::string("could not be read: ") + e.what()});
    return nullptr;
  }
  if (keep) *keep = doc;
  return made;
}

// Parses text that the caller already holds; `file` serves both as the template's name and as the
// label in reports. The result is not entered in the cache.
TemplatePtr ContentLibrary::ParseTemplate(const std::string& file, std::string_view text) {
  return ParseTemplateDocument(file, file, text, nullptr);
}

TemplatePtr ContentLibrary::LoadScene(const std::string& name) {
  // The cached value may be null: a scene that failed before answers null again with no new
  // report. InstallInto has a message of its own for that case.
  if (const auto it = scenes_.find(name); it != scenes_.end()) return it->second;
  const std::string file = "scenes/" + name + ".json";
  const std::string refusal = ContentPath::Refusal(name);
  if (!refusal.empty()) {
    Report({name, "", "", "scene name refused: " + refusal});
    return nullptr;
  }
  std::string text;
  TemplatePtr made;
  if (ReadText(file, text)) {
    JsonDocument::Result parsed = JsonDocument::Parse(text);
    if (!parsed.ok) {
      Report({file, "", "", parsed.error});
    } else {
      try {
        TemplateReader reader(*this, file);
        made = reader.ReadScene(name, parsed.value);
      } catch (const std::exception& e) {
        Report({file, "", "", std::string("could not be read: ") + e.what()});
      }
    }
  }
  scenes_[name] = made;
  return made;
}

// Like LoadScene for text already in hand, but nothing is cached, so parsing the same text again
// does the work and reports its problems again.
TemplatePtr ContentLibrary::ParseScene(const std::string& file, std::string_view text) {
  JsonDocument::Result parsed = JsonDocument::Parse(text);
  if (!parsed.ok) {
    Report({file, "", "", parsed.error});
    return nullptr;
  }
  try {
    TemplateReader reader(*this, file);
    return reader.ReadScene(file, parsed.value);
  } catch (const std::exception& e) {
    Report({file, "", "", std::string("could not be read: ") + e.what()});
    return nullptr;
  }
}

// Succeeds only when all listed scenes have a file. The scenes are not opened here, so a listed
// scene can still be refused when it is loaded.
std::optional<std::vector<std::string>> ContentLibrary::LoadSceneList() {
  const std::string file = "scenes.json";
  std::string text;
  if (!ReadText(file, text)) return std::nullopt;
  auto names = ParseSceneList(file, text);
  if (!names) return std::nullopt;
  // The loop runs on after a missing file, so that one pass reports them all. Item numbers count
  // from 0.
  bool ok = true;
  for (size_t i = 0; i < names->size(); ++i) {
    std::error_code ec;
    if (!fs::is_regular_file(root_ / "scenes" / ((*names)[i] + ".json"), ec)) {
      Report({file, "", "scenes",
              "item " + std::to_string(i) + ": scene file 'scenes/" + (*names)[i] + ".json' does not exist"});
      ok = false;
    }
  }
  if (!ok) return std::nullopt;
  return names;
}

std::optional<std::vector<std::string>> ContentLibrary::ParseSceneList(const std::string& file, std::string_view text) {
  JsonDocument::Result parsed = JsonDocument::Parse(text);
  if (!parsed.ok) {
    Report({file, "", "", parsed.error});
    return std::nullopt;
  }
  const nlohmann::json& doc = parsed.value;
  if (!doc.is_object()) {
    Report({file, "", "", "the scene list is an object with \"scenes\""});
    return std::nullopt;
  }
  // Problems up to the end of the list are collected in `ok`, so a single run shows as many as
  // possible. One bad item refuses the whole list rather than shortening it, which could put
  // another scene in the first place.
  bool ok = true;
  for (auto& [key, value] : doc.items()) {
    if (key != "scenes") {
      Report({file, "", key, "unknown key; the scene list holds \"scenes\""});
      ok = false;
    }
  }
  const auto it = doc.find("scenes");
  if (it == doc.end() || !it->is_array() || it->empty()) {
    Report({file, "", "scenes", "needs a list of scene names, the main scene first"});
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& n = (*it)[i];
    if (!n.is_string()) {
      Report(
          {file, "", "scenes", "item " + std::to_string(i) + ": needs a scene name, not " + JsonDocument::KindName(n)});
      ok = false;
      continue;
    }
    const std::string refusal = ContentPath::Refusal(n.get<std::string>());
    if (!refusal.empty()) {
      Report({file, "", "scenes",
              "item " + std::to_string(i) + ": scene name '" + n.get<std::string>() + "' is refused: " + refusal});
      ok = false;
      continue;
    }
    names.push_back(n.get<std::string>());
  }
  if (!ok) return std::nullopt;
  return names;
}

bool ContentLibrary::LoadLayerTable(LayerTable& table) {
  std::string text;
  if (!ReadText("layers.json", text)) return false;
  return ParseLayerTable("layers.json", text, table);
}

// All or nothing: the file is read into a local table, and the caller's table is replaced only if
// no problem was found. A refused file leaves `table` as it was.
bool ContentLibrary::ParseLayerTable(const std::string& file, std::string_view text, LayerTable& table) {
  JsonDocument::Result parsed = JsonDocument::Parse(text);
  if (!parsed.ok) {
    Report({file, "", "", parsed.error});
    return false;
  }
  const nlohmann::json& doc = parsed.value;
  if (!doc.is_object()) {
    Report({file, "", "", "the layer table is an object with \"layers\", \"ignoreCollisions\" and \"tags\""});
    return false;
  }
  // Success is judged by whether the problem list has grown since this point, so a new check needs
  // nothing more than a call to `problem`.
  const size_t before = problems_.size();
  auto problem = [&](const std::string& field, const std::string& message) { Report({file, "", field, message}); };
  LayerTable made;
  // Names are blanked first, so that a non-empty name further down can only come from this file
  // and shows a number that is named twice.
  for (int i = 0; i < LayerTable::kCount; ++i) made.SetName(i, "");
  for (auto& [key, value] : doc.items()) {
    if (key != "layers" && key != "ignoreCollisions" && key != "tags")
      problem(key, "unknown key; the layer table holds \"layers\", \"ignoreCollisions\" and \"tags\"");
  }
  const auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array()) {
    problem("layers", "needs a list of {\"number\": N, \"name\": \"...\"}");
  } else {
    for (size_t i = 0; i < layers->size(); ++i) {
      const nlohmann::json& l = (*layers)[i];
      const std::string at = "item " + std::to_string(i) + ": ";
      // For an item that is no object, both iterators are placeholders; the test below checks
      // is_object first and so never compares them. Exactly two entries with both keys found also
      // rules out extra keys.
      const auto num = l.is_object() ? l.find("number") : l.end();
      const auto name = l.is_object() ? l.find("name") : l.end();
      if (!l.is_object() || l.size() != 2 || num == l.end() || name == l.end()) {
        problem("layers", at + "needs {\"number\": N, \"name\": \"...\"}");
        continue;
      }
      // The range is tested on 64 bits, before narrowing to int. Narrowed first, 4294967296 would
      // turn into 0 and pass as a valid layer.
      if (!num->is_number_integer() || num->get<std::int64_t>() < 0 || num->get<std::int64_t>() >= LayerTable::kCount) {
        problem("layers", at + "the number must be a whole number from 0 to 31");
        continue;
      }
      if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
        problem("layers", at + "the name must be a non-empty string");
        continue;
      }
      const int n = static_cast<int>(num->get<std::int64_t>());
      const std::string& s = name->get_ref<const std::string&>();
      // When a number or name comes twice, the first entry stands and the later one is reported.
      if (!made.LayerToName(n).empty()) {
        problem("layers", at + "layer number " + std::to_string(n) + " is named twice");
      } else if (made.NameToLayer(s) >= 0) {
        problem("layers", at + "layer name '" + s + "' is used twice");
      } else {
        made.SetName(n, s);
      }
    }
  }
  // Pairs are given by name and looked up in the table just built, so this must come after the
  // layers. A layer refused above is therefore reported again by the pairs that use it. The key
  // may be absent, unlike "layers" and "tags".
  if (const auto pairs = doc.find("ignoreCollisions"); pairs != doc.end()) {
    if (!pairs->is_array()) {
      problem("ignoreCollisions", "needs a list of layer name pairs");
    } else {
      for (size_t i = 0; i < pairs->size(); ++i) {
        const nlohmann::json& p = (*pairs)[i];
        const std::string at = "item " + std::to_string(i) + ": ";
        if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
          problem("ignoreCollisions", at + "needs a pair of layer names");
          continue;
        }
        const int a = made.NameToLayer(p[0].get<std::string>());
        const int b = made.NameToLayer(p[1].get<std::string>());
        if (a < 0 || b < 0) {
          problem("ignoreCollisions",
                  at + "layer '" + (a < 0 ? p[0] : p[1]).get<std::string>() + "' is not in the layer table");
          continue;
        }
        made.SetCollides(a, b, false);
      }
    }
  }
  std::vector<std::string> tags;
  const auto tagList = doc.find("tags");
  if (tagList == doc.end() || !tagList->is_array()) {
    problem("tags", "needs a list of tag names");
  } else {
    std::set<std::string> seen;
    for (size_t i = 0; i < tagList->size(); ++i) {
      const nlohmann::json& t = (*tagList)[i];
      if (!t.is_string() || t.get_ref<const std::string&>().empty()) {
        problem("tags", "item " + std::to_string(i) + ": needs a non-empty tag name");
      } else if (!seen.insert(t.get<std::string>()).second) {
        problem("tags", "item " + std::to_string(i) + ": tag '" + t.get<std::string>() + "' is listed twice");
      } else {
        tags.push_back(t.get<std::string>());
      }
    }
    // `seen` is complete only after the loop, so "Untagged" may stand anywhere in the list.
    if (!seen.count("Untagged")) problem("tags", "needs \"Untagged\", the tag of every object that names none");
  }
  if (problems_.size() != before) return false;
  made.SetTags(std::move(tags));
  table = made;
  return true;
}

// Returns false when the layer table or the scene list fails; those problems stay in the library's
// list and are not logged here. The engine's layers are already replaced by the time the scene
// list is read.
bool ContentLibrary::InstallInto(Engine& engine) {
  if (!LoadLayerTable(engine.Layers())) return false;
  auto names = LoadSceneList();
  if (!names) return false;
  // Each entry keeps the library alive for as long as the engine holds the scene list.
  std::shared_ptr<ContentLibrary> self = weak_from_this().lock();
  if (!self) {
    Report({"scenes.json", "", "", "the content library must be held by a shared_ptr to serve the scene list"});
    return false;
  }
  std::vector<SceneEntry> list;
  for (const std::string& name : *names) {
    list.push_back(SceneEntry{name, [self, name](Engine& e) {
                                ContentLibrary* lib = self.get();
                                // Remembers the length of the problem list so that only what this
                                // load adds is logged. If the scene was refused earlier, the
                                // cached null adds nothing, and the general message below is used,
                                // so that a failure never passes silently.
                                const size_t before = lib->problems_.size();
                                TemplatePtr scene = lib->LoadScene(name);
                                if (!scene) {
                                  for (size_t i = before; i < lib->problems_.size(); ++i)
                                    Log::Error(lib->problems_[i].ToString());
                                  if (before == lib->problems_.size())
                                    Log::Error("scenes/" + name + ".json was refused when it was first loaded");
                                  return false;
                                }
                                InstantiateScene(e, *scene);
                                return true;
                              }});
  }
  engine.Scenes().SetSceneList(std::move(list));
  const size_t before = problems_.size();
  LoadSounds(engine.GetSystem<AudioSystem>().Sounds());
  LoadMusic(engine.GetSystem<AudioSystem>().Sounds());
  LoadThemes(engine.GetSystem<ThemeLibrary>());
  // Bad sounds, music or themes cost only themselves: they are logged as warnings and the
  // installation still succeeds.
  for (size_t i = before; i < problems_.size(); ++i) Log::Warning(problems_[i].ToString());
  return true;
}

// Adds the sounds below sounds/, subfolders included, so sounds/ui/Click.json becomes "ui/Click".
// Returns how many were added. A missing folder is no problem and gives 0, and a bad file is
// reported and skipped.
int ContentLibrary::LoadSounds(SoundLibrary& sounds) {
  const fs::path dir = root_ / "sounds";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return 0;
  // The set sorts the names, so sounds are added in the same order whatever order the file system
  // lists them in.
  std::set<std::string> names;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    fs::path rel = it->path().lexically_relative(dir);
    rel.replace_extension();
    names.insert(rel.generic_string());
  }
  int added = 0;
  for (const std::string& name : names) {
    const std::string file = "sounds/" + name + ".json";
    std::string text;
    if (!ReadText(file, text)) continue;
    std::string error;
    const auto recipe = SoundRecipe::Parse(text, error);
    if (!recipe) {
      Report({file, "", "", error});
      continue;
    }
    sounds.Add(name, *recipe);
    ++added;
  }
  return added;
}

namespace {

// The names (without ".json") of the JSON files right in `dir`, in order; none when it is no folder.
std::set<std::string> JsonFilesIn(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    names.insert(it->path().stem().string());
  }
  return names;
}

}  // namespace

// Adds the pieces directly in music/; subfolders are not searched. Each recipe is synthesized
// here, so that work is done at load time and not at first play.
int ContentLibrary::LoadMusic(SoundLibrary& sounds) {
  const std::set<std::string> names = JsonFilesIn(root_ / "music");
  int added = 0;
  for (const std::string& name : names) {
    const std::string file = "music/" + name + ".json";
    std::string text;
    if (!ReadText(file, text)) continue;
    std::string error;
    const auto recipe = MusicRecipe::Parse(text, error);
    if (!recipe) {
      Report({file, "", "", error});
      continue;
    }
    SoundMix mix;
    mix.maxVoices = 1;
    mix.minInterval = 0.0f;
    // The prefix keeps a piece "Boss" apart from a sound "Boss" in the shared library.
    // ContentCheck looks music up under the same prefix, so the two must change together.
    sounds.Add("music/" + name, recipe->Synthesize(), mix);
    ++added;
  }
  return added;
}

int ContentLibrary::LoadThemes(ThemeLibrary& themes) {
  const std::set<std::string> names = JsonFilesIn(root_ / "themes");
  int added = 0;
  for (const std::string& name : names) {
    const std::string file = "themes/" + name + ".json";
    std::string text;
    if (!ReadText(file, text)) continue;
    // Theme parsing also names the field at fault, which goes into the report; sound and music
    // recipes give a message alone.
    std::string field, error;
    auto theme = Theme::Parse(text, field, error);
    if (!theme) {
      Report({file, "", field, error});
      continue;
    }
    themes.Add(name, std::move(*theme));
    ++added;
  }
  return added;
}

void ContentLibrary::InstantiateScene(Engine& engine, const Template& scene) {
  // Every object of the scene is configured before any of them wakes.
  Engine::AwakeBatch batch(engine);
  // The scene's template has a single root, so its objects first appear below a holder. They are
  // then made roots themselves, and the emptied holder is destroyed. The batch lasts to the end of
  // the function, so these steps fall within it too.
  GameObject& holder = engine.Instantiate(scene);
  // A copy of the child list, because detaching a child changes the holder's own list during the
  // loop.
  const std::vector<Transform*> roots = holder.transform().Children();
  for (Transform* t : roots) t->SetParent(nullptr, false);
  engine.Destroy(holder);
}

}  // namespace engine
