#pragma once

#include <memory>

#include "engine/platform/ForwardingSettingsStore.h"

namespace web {

// The profile's settings store on the browser's IndexedDB file system: every write the inner store
// takes (and every save) is written through to IndexedDB at once, so a reload or a closed tab keeps
// it. The browser's writes are asynchronous and coalesced (see SyncToBrowser).
class SyncedSettingsStore : public engine::ForwardingSettingsStore {
 public:
  using ForwardingSettingsStore::ForwardingSettingsStore;

  bool SetInt(std::string_view key, int value) override { return Synced(ForwardingSettingsStore::SetInt(key, value)); }
  bool SetFloat(std::string_view key, float value) override {
    return Synced(ForwardingSettingsStore::SetFloat(key, value));
  }
  bool SetString(std::string_view key, std::string_view value) override {
    return Synced(ForwardingSettingsStore::SetString(key, value));
  }
  bool CopyKey(std::string_view from, std::string_view to) override {
    return Synced(ForwardingSettingsStore::CopyKey(from, to));
  }
  bool DeleteKey(std::string_view key) override { return Synced(ForwardingSettingsStore::DeleteKey(key)); }
  bool DeleteAll() override { return Synced(ForwardingSettingsStore::DeleteAll()); }
  bool Save() override { return Synced(ForwardingSettingsStore::Save()); }

 private:
  static bool Synced(bool taken);
};

}  // namespace web
