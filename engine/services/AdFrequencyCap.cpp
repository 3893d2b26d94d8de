/*
 * Reads the interstitial pacing from a small JSON file and falls back to the defaults whenever the
 * file is absent or refused. Load checks and reads the file, then hands its text to Parse, which
 * accepts it whole or not at all.
 */
#include "engine/services/AdFrequencyCap.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonDocument.h"
#include "engine/services/AdCreatives.h"

namespace engine {

namespace fs = std::filesystem;

bool AdFrequencyCap::Parse(const std::string& file, std::string_view text, AdFrequencyCap& out,
                           std::vector<ContentProblem>& problems) {
  // The list may already hold problems of other files, so success is judged by whether it grew.
  const size_t before = problems.size();
  const JsonDocument::Result doc = JsonDocument::Parse(text);
  if (!doc.ok) {
    problems.push_back({file, "-", "-", doc.error});
    return false;
  }
  if (!doc.value.is_object()) {
    problems.push_back({file, "-", "-", std::string("must be an object, not ") + JsonDocument::KindName(doc.value)});
    return false;
  }
  // Starts from the defaults, so {"interstitialInterval": 30} gives 60 and 30.
  AdFrequencyCap cap;
  for (const auto& [key, value] : doc.value.items()) {
    float* field = key == "firstInterstitialAfter" ? &cap.firstAfter
                   : key == "interstitialInterval" ? &cap.interval
                                                   : nullptr;
    if (!field) {
      problems.push_back({file, "-", key,
                          "is not a field of the frequency cap (firstInterstitialAfter, "
                          "interstitialInterval)"});
      continue;
    }
    // A value that is not a number becomes -1 and fails the range check below. The message there
    // spells out kMaxSeconds, so the two must change together.
    const double s = value.is_number() ? value.get<double>() : -1.0;
    if (!(s >= 0.0 && s <= kMaxSeconds)) {
      problems.push_back({file, "-", key, "must be a number of seconds from 0 to 3600"});
      continue;
    }
    *field = static_cast<float>(s);
  }
  if (problems.size() != before) return false;
  out = cap;
  return true;
}

AdFrequencyCap AdFrequencyCap::Load(const fs::path& contentRoot, std::vector<ContentProblem>& problems) {
  AdFrequencyCap cap;
  const fs::path file = contentRoot / AdCreatives::kFolder / kFile;
  const std::string shown = std::string(AdCreatives::kFolder) + "/" + kFile;
  std::error_code ec;
  // A failed check also returns false here, and counts as no file.
  if (!fs::exists(file, ec)) return cap;
  const auto size = fs::file_size(file, ec);
  // The size is checked before reading, so an oversized file is never brought into memory.
  if (ec || !fs::is_regular_file(file, ec) || size > ContentLibrary::kMaxFileBytes) {
    problems.push_back({shown, "-", "-", "cannot be read or is too large; the default cap holds"});
    return cap;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Catches a file that did not open: its stream has failed without reaching the end.
  if (!in.good() && !in.eof()) {
    problems.push_back({shown, "-", "-", "cannot be read; the default cap holds"});
    return cap;
  }
  // The result can be ignored, as a refusal leaves cap at its defaults.
  Parse(shown, text, cap, problems);
  return cap;
}

}  // namespace engine
