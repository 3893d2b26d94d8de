#include "game/save/StoredDocument.h"

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

// Far more versions than a player will ever collect; it only bounds the search for a free key.
constexpr int kMaxVersions = 100000;

std::string VersionKey(int n) {
  return n == 1 ? std::string(StoredDocument::UnreadableKey)
                : std::string(StoredDocument::UnreadableKey) + "." + std::to_string(n);
}

bool IsVersionKey(const std::string& key) {
  const std::string base = StoredDocument::UnreadableKey;
  if (key == base) return true;
  if (key.rfind(base + ".", 0) != 0 || key.size() == base.size() + 1) return false;
  return key.find_first_not_of("0123456789", base.size() + 1) == std::string::npos;
}

}  // namespace

std::string StoredDocument::KeepUnreadable(engine::SettingsStore& store) {
  const bool isText = store.KindOf(DataKey) == engine::SettingKind::String;
  const std::string text = isText ? store.GetString(DataKey) : std::string();
  std::set<std::string> taken;
  for (const std::string& key : store.Keys()) {
    if (!IsVersionKey(key)) continue;
    taken.insert(key);
    // The same text found again at the next start is already safe.
    if (isText && store.KindOf(key) == engine::SettingKind::String && store.GetString(key) == text) return key;
  }
  for (int n = 1; n <= kMaxVersions; ++n) {
    const std::string key = VersionKey(n);
    if (taken.count(key) != 0) continue;
    if (!store.CopyKey(DataKey, key)) return {};
    // A value that is not text cannot be compared with what is kept, nor read at the next start: it
    // moves to its key instead of being kept again each time.
    if (!isText) store.DeleteKey(DataKey);
    return key;
  }
  return {};
}

StoredDocument::Loaded StoredDocument::Load(engine::SettingsStore& store, const engine::Object* context) {
  Loaded out;
  out.data = std::make_unique<SaveLoadData>();
  if (!store.HasKey(DataKey)) return out;
  std::string what;
  if (store.KindOf(DataKey) != engine::SettingKind::String) {
    what = "the saved progress is not text; the game starts fresh";
  } else {
    const std::string text = store.GetString(DataKey);
    if (text.empty()) return out;
    const std::vector<std::string> problems = out.data->ReadJson(text);
    if (problems.empty()) return out;
    std::string list;
    for (const auto& p : problems) list += (list.empty() ? "" : ", ") + p;
    what = "the saved progress could not be read whole (" + list + "); those parts start fresh";
  }
  out.unreadable = true;
  out.keptUnder = KeepUnreadable(store);
  if (out.keptUnder.empty()) {
    engine::Log::Error(what + ", and what was stored could not be kept yet; it is not overwritten until it is",
                       context);
  } else {
    engine::Log::Warning(what + " and what was stored is kept under \"" + out.keptUnder + "\"", context);
  }
  return out;
}

bool StoredDocument::Write(engine::SettingsStore& store, const SaveLoadData& data) {
  return store.SetString(DataKey, data.ToJson());
}
