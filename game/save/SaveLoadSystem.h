#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Routine.h"
#include "game/save/SaveLoadData.h"

namespace engine {
class SettingsStore;
}

// Holds the save document, read once from the settings store when created, and writes it back when a
// stored value changes: the first change after a quiet spell at once, later changes within `saveDelay`
// seconds folded into one more write when the window closes. A write still pending when the game quits
// is made then.
class SaveLoadSystem : public engine::Component {
 public:
  static constexpr const char* DataKey = "Data";
  // Where a stored document that could not be read whole is kept, so that nothing is lost for good.
  static constexpr const char* UnreadableKey = "Data.unreadable";

  static SaveLoadSystem* Instance() { return instance_.Get(); }

  SaveLoadData* Data() const { return data_.get(); }

  // Throttled save request (the stored values call it).
  void Save();
  // Writes at once and opens a new throttle window.
  void SaveData();

  float saveDelay = 1.0f;

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "SaveLoadSystem"; }

  // Read-only views of the throttle state.
  float Delay() const { return delay; }
  bool NeedSave() const { return needSave; }

 private:
  engine::SettingsStore& Store() const;
  void Write();
  void OnApplicationQuit();
  engine::Routine Countdown();

  static inline engine::InstanceSlot<SaveLoadSystem> instance_;

  float delay = 0.0f;
  bool needSave = false;
  std::unique_ptr<SaveLoadData> data_;
  engine::RoutineHandle countdown_;
};
