#pragma once

#include <memory>
#include <string>

#include "game/save/SaveLoadData.h"

namespace engine {
class SettingsStore;
class Object;
}  // namespace engine

// The save document as the settings store holds it: one JSON text under "Data".
//
// What cannot be read is never lost: a text that does not read whole, or a value under "Data" that is
// not text at all, is copied as it is to a key of its own ("Data.unreadable", then "Data.unreadable.2",
// ".3", ...) before anything can overwrite it. A version already kept is not kept twice, and a kept
// version is never overwritten.
class StoredDocument {
 public:
  static constexpr const char* DataKey = "Data";
  static constexpr const char* UnreadableKey = "Data.unreadable";

  struct Loaded {
    std::unique_ptr<SaveLoadData> data;  // never null: the readable members over a fresh document
    bool unreadable = false;             // something under "Data" could not be read
    std::string keptUnder;               // where it is kept; empty when it could not be kept (yet)
  };

  // Reads the document; warns (naming `context`) about what could not be read and where it is kept.
  static Loaded Load(engine::SettingsStore& store, const engine::Object* context = nullptr);
  // Keeps the value under "Data" as an unreadable version. The key it is (or already was) kept under;
  // empty when the store refused.
  static std::string KeepUnreadable(engine::SettingsStore& store);
  // Writes the document under "Data"; false when the store refused it.
  static bool Write(engine::SettingsStore& store, const SaveLoadData& data);
};
