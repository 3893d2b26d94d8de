#pragma once

#include <memory>

#include "engine/platform/ForwardingSettingsStore.h"

namespace web {

// The profile's settings store on the browser's IndexedDB file system: every save that the inner
// store takes is written through to IndexedDB at once, so a reload or a closed tab keeps it.
class SyncedSettingsStore : public engine::ForwardingSettingsStore {
 public:
  using ForwardingSettingsStore::ForwardingSettingsStore;

  bool Save() override;
  bool DeleteAll() override;
};

}  // namespace web
