#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Routine.h"
#include "game/save/SaveLoadData.h"
#include "game/save/StoredDocument.h"

namespace engine {
class SettingsStore;
}

// Holds the save document, read once from the settings store when created, and writes it back when a
// stored value changes: the first change after a quiet spell at once, later changes within `saveDelay`
// seconds folded into one more write when the window closes. A write still pending when the game quits
// is made then. A write that the store refuses stays pending and is tried again when the window
// closes, at the next save and at quit; the log reports it, and a refused write at quit as an error.
class SaveLoadSystem : public engine::Component {
 public:
  static constexpr const char* DataKey = "Data";
  // Where the first stored document that could not be read whole is kept (later ones get numbered
  // keys, see StoredDocument), so that nothing is lost for good.
  static constexpr const char* UnreadableKey = StoredDocument::UnreadableKey;

  static SaveLoadSystem* Instance() { return _instance.Get(); }

  SaveLoadData* Data() const { return data_.get(); }

  // Throttled save request (the stored values call it).
  void Save();
  // Writes at once and opens a new throttle window.
  void SaveData();
  // The store was wiped on purpose (the cheat menu): a change still waiting for the window is not
  // written back, at the window's end nor at quit. Only a change made from now on writes the document.
  void ForgetPendingSave();

  float saveDelay = 1.0f;

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "SaveLoadSystem"; }

  // Read-only views of the throttle state.
  float Delay() const { return delay; }
  bool NeedSave() const { return needSave; }
  // The last write was refused by the store (the change is still pending).
  bool WriteFailed() const { return writeFailed_; }

 private:
  engine::SettingsStore& Store() const;
  bool Write();
  void OnApplicationQuit();
  engine::Routine Countdown();

  static inline engine::InstanceSlot<SaveLoadSystem> _instance;

  float delay = 0.0f;
  bool needSave = false;
  static constexpr float kRetrySeconds = 1.0f;  // the least wait before a refused write is tried again
  bool writeFailed_ = false;
  bool keepBeforeWrite_ = false;
  std::unique_ptr<SaveLoadData> data_;
  engine::RoutineHandle countdown_;
};
