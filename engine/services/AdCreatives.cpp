/*
 * Loads the adverts of the content folder, one JSON file each, and reports what is wrong with them
 * as content problems. Load lists and sorts the files, checks each name and location, reads the
 * text through ReadInside and passes it to Parse. A refused file is left out and the others still
 * load. Parse gathers all the field problems it can find in one pass, so a designer sees them
 * together, and the small Read helpers answer with a reason, or an empty string for success.
 */
#include "engine/services/AdCreatives.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentPath.h"
#include "engine/content/JsonDocument.h"
#include "engine/services/AdFrequencyCap.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A colour of 3 or 4 channels, each a number in [0, 1]; empty when it is one.
std::string ReadColor(const nlohmann::json& value, Color& out) {
  if (!value.is_array() || value.size() < 3 || value.size() > 4) return "must be 3 or 4 numbers in [0, 1]";
  // Alpha starts at 1, so a colour of three channels comes out opaque.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return "must be 3 or 4 numbers in [0, 1]";
    const double c = value[i].get<double>();
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(c >= 0.0 && c <= 1.0)) return "must be 3 or 4 numbers in [0, 1]";
    channels[i] = static_cast<float>(c);
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return {};
}

// A number of seconds in [min, max]; empty when it is one.
std::string ReadSeconds(const nlohmann::json& value, double min, double max, float& out) {
  const std::string range = "must be a number of seconds from " + std::to_string(static_cast<int>(min)) + " to " +
                            std::to_string(static_cast<int>(max));
  if (!value.is_number()) return range;
  const double s = value.get<double>();
  if (!(s >= min && s <= max)) return range;
  out = static_cast<float>(s);
  return {};
}

// The text of `file` below `folder`, refusing links that lead out of it and oversized files.
bool ReadInside(const fs::path& folder, const fs::path& file, const std::string& shown, std::string& out,
                std::vector<ContentProblem>& problems) {
  std::error_code ec;
  // Both paths are resolved through their links before they are compared; comparing them as
  // written would let a link inside the folder point anywhere. A file outside gives a relative
  // path that starts with "..", and one with no relative path at all gives an empty one.
  const fs::path canonFolder = fs::weakly_canonical(folder, ec);
  const fs::path canonFile = ec ? fs::path() : fs::weakly_canonical(file, ec);
  const fs::path inside = ec ? fs::path() : canonFile.lexically_relative(canonFolder);
  if (ec || inside.empty() || *inside.begin() == "..") {
    problems.push_back({shown, "-", "-", "refused: the file lies outside the content folder"});
    return false;
  }
  // The size is checked before any reading, so an oversized file never gets into memory.
  const auto size = fs::file_size(file, ec);
  if (ec || size > ContentLibrary::kMaxFileBytes) {
    problems.push_back({shown, "-", "-", "cannot be read or is too large"});
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problems.push_back({shown, "-", "-", "cannot be read"});
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

bool AdCreatives::Parse(const std::string& name, const std::string& file, std::string_view text, AdCreative& out,
                        std::vector<ContentProblem>& problems) {
  // The list may already hold problems of earlier files, so success is judged by whether it has
  // grown, not by whether it is empty.
  const size_t before = problems.size();
  auto problem = [&](const std::string& field, const std::string& message) {
    problems.push_back({file, "-", field, message});
  };
  const JsonDocument::Result doc = JsonDocument::Parse(text);
  if (!doc.ok) {
    problem("-", doc.error);
    return false;
  }
  if (!doc.value.is_object()) {
    problem("-", std::string("must be an object, not ") + JsonDocument::KindName(doc.value));
    return false;
  }
  // Filled apart from `out`, which stays untouched unless the whole advert is accepted. Fields the
  // file leaves out keep the defaults of AdCreative.
  AdCreative creative;
  creative.name = name;
  for (const auto& [key, value] : doc.value.items()) {
    std::string why;
    if (key == "title") {
      if (!value.is_string() || value.get<std::string>().empty()) {
        why = "must be a text that is not empty";
      } else if (value.get<std::string>().size() > kMaxTitleLength) {
        why = "is longer than " + std::to_string(kMaxTitleLength) + " characters";
      } else {
        creative.title = value.get<std::string>();
      }
    } else if (key == "background") {
      why = ReadColor(value, creative.background);
    } else if (key == "text") {
      why = ReadColor(value, creative.text);
    } else if (key == "sprite") {
      if (!value.is_string()) {
        why = "must be a sprite name";
      } else if (const std::string refusal = ContentPath::Refusal(value.get<std::string>()); !refusal.empty()) {
        why = "refused: " + refusal;
      } else {
        creative.sprite = value.get<std::string>();
      }
    } else if (key == "duration") {
      why = ReadSeconds(value, 0.0, kMaxDuration, creative.duration);
      // ReadSeconds lets 0 through, which suits a close delay but not a duration. The test is on
      // the stored float, so a number too tiny for a float is refused as well.
      if (why.empty() && creative.duration <= 0.0f) why = "must be more than 0 seconds";
    } else if (key == "closeDelay") {
      why = ReadSeconds(value, 0.0, kMaxDuration, creative.closeDelay);
    } else {
      why = "is not a field of an advert (title, background, text, sprite, duration, closeDelay)";
    }
    if (!why.empty()) problem(key, why);
  }
  if (!doc.value.contains("title")) problem("title", "is missing");
  // Compared only when nothing else is wrong, since a refused field would leave a default here and
  // cause a misleading second message. Defaults do count for fields left out: a file with only a
  // title and a duration of 1 is refused, because the close delay stays at 2.
  if (problems.size() == before && creative.closeDelay > creative.duration) {
    problem("closeDelay", "is longer than the advert's duration");
  }
  if (problems.size() != before) return false;
  out = std::move(creative);
  return true;
}

std::vector<AdCreative> AdCreatives::Load(const fs::path& contentRoot, std::vector<ContentProblem>& problems) {
  std::vector<AdCreative> creatives;
  const fs::path folder = contentRoot / kFolder;
  std::error_code ec;
  // Having no advert folder is no problem: the list is just empty.
  if (!fs::is_directory(folder, ec)) return creatives;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The frequency cap's file lies beside the creatives and is not one of them.
    if (it->path().filename() == AdFrequencyCap::kFile) continue;
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  // A directory is listed in no particular order, so sorting keeps the order of the adverts, and
  // of the problems reported, the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    const std::string shown = std::string(kFolder) + "/" + file.filename().string();
    // The name is checked in the form shown to the designer, folder included, before the file is
    // opened.
    if (const std::string refusal = ContentPath::Refusal(shown); !refusal.empty()) {
      problems.push_back({shown, "-", "-", "refused: " + refusal});
      continue;
    }
    std::string text;
    if (!ReadInside(folder, file, shown, text, problems)) continue;
    AdCreative creative;
    if (Parse(name, shown, text, creative, problems)) creatives.push_back(std::move(creative));
  }
  return creatives;
}

}  // namespace engine
