/*
 * Turns the save document into JSON text and back. ToJson wraps each value in a cell and groups
 * the cells into three records; ReadJson looks up the same names, so a name changed in one must
 * change in the other. Record fetches a record, and ReadCell fetches a member and hands it to a
 * reader that checks type and range. Failures go into one shared list of paths and don't stop the
 * read.
 */
#include "game/save/SaveLoadData.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

std::optional<int> ReadInt(const Json& j) {
  // Unsigned must be tested first, because is_number_integer is true for it as well:
  // 18446744073709551615 taken as int64_t would become -1 and pass the range check below.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
    return std::nullopt;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  }
  // Numbers written with a fraction end here too: 3.0 is a float to the parser, not an integer.
  return std::nullopt;
}

// A level index counts from 0: a negative one would ask the finish fight for a negative number of
// enemies, a fight that never ends.
std::optional<int> ReadLevelIndex(const Json& j) {
  auto v = ReadInt(j);
  if (v && *v < 0) return std::nullopt;
  return v;
}

std::optional<bool> ReadBool(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  return std::nullopt;
}

std::optional<std::vector<int>> ReadIntList(const Json& j) {
  if (!j.is_array()) return std::nullopt;
  std::vector<int> out;
  out.reserve(j.size());
  for (const Json& item : j) {
    auto v = ReadInt(item);
    // One bad item refuses the whole list: [1, "x", 3] gives nullopt, not [1, 3].
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

template <class T>
Json Cell(const StoredValue<T>& cell) {
  Json j = Json::object();
  j["Value"] = cell.Value();
  return j;
}

// Reads one stored value from `record[name]`: a missing member or a cell without "Value" keeps the
// current value; a value of the wrong type is reported.
template <class T, class Reader>
void ReadCell(const Json& record, const char* name, StoredValue<T>& cell, Reader read, const std::string& path,
              std::vector<std::string>& problems) {
  auto it = record.find(name);
  if (it == record.end()) return;
  const std::string here = path + "." + name;
  if (!it->is_object()) {
    problems.push_back(here);
    return;
  }
  auto value = it->find("Value");
  if (value == it->end()) return;
  auto parsed = read(*value);
  if (!parsed) {
    problems.push_back(here);
    return;
  }
  // This is the ordinary setter, so a value that differs requests a save and raises
  // OnValueChanged. While SaveLoadSystem::Awake is loading, that system has no data_ yet and its
  // SaveData returns without writing.
  cell.Value(std::move(*parsed));
}

// The record object `root[name]`, or nullptr when it is missing or (reported) not an object.
const Json* Record(const Json& root, const char* name, std::vector<std::string>& problems) {
  auto it = root.find(name);
  if (it == root.end()) return nullptr;
  if (!it->is_object()) {
    problems.push_back(name);
    return nullptr;
  }
  // Points into root, so it is good only as long as root lives.
  return &*it;
}

}  // namespace

std::string SaveLoadData::ToJson() const {
  // ordered_json keeps insertion order, so the order of these assignments is the order in the
  // text.
  Json game = Json::object();
  game["Level"] = Cell(Game.Level);
  game["Coins"] = Cell(Game.Coins);
  game["TutorialShown"] = Cell(Game.TutorialShown);
  Json settings = Json::object();
  settings["SoundEnabled"] = Cell(Settings.SoundEnabled);
  settings["VibrationEnabled"] = Cell(Settings.VibrationEnabled);
  Json tutorial = Json::object();
  tutorial["Passed"] = Cell(TutorialData.Passed);
  Json root = Json::object();
  root["Game"] = std::move(game);
  root["Settings"] = std::move(settings);
  root["TutorialData"] = std::move(tutorial);
  return root.dump();
}

std::vector<std::string> SaveLoadData::ReadJson(std::string_view text) {
  std::vector<std::string> problems;
  // With exceptions off, malformed text comes back as a discarded value, which the next test
  // catches.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    problems.push_back("Data");
    return problems;
  }
  if (const Json* game = Record(root, "Game", problems)) {
    // A stored Level of -1 adds "Game.Level" to the problems and leaves the level as it was.
    ReadCell(*game, "Level", Game.Level, ReadLevelIndex, "Game", problems);
    ReadCell(*game, "Coins", Game.Coins, ReadInt, "Game", problems);
    ReadCell(*game, "TutorialShown", Game.TutorialShown, ReadBool, "Game", problems);
  }
  if (const Json* settings = Record(root, "Settings", problems)) {
    ReadCell(*settings, "SoundEnabled", Settings.SoundEnabled, ReadBool, "Settings", problems);
    ReadCell(*settings, "VibrationEnabled", Settings.VibrationEnabled, ReadBool, "Settings", problems);
  }
  if (const Json* tutorial = Record(root, "TutorialData", problems)) {
    ReadCell(*tutorial, "Passed", TutorialData.Passed, ReadIntList, "TutorialData", problems);
  }
  return problems;
}
