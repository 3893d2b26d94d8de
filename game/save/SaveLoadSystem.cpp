#include "game/save/SaveLoadSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/save/StoredDocument.h"

engine::SettingsStore& SaveLoadSystem::Store() const { return engine().GetSystem<engine::Platform>().Store(); }

void SaveLoadSystem::Awake() {
  _instance.Claim(this);

  StoredDocument::Loaded loaded = StoredDocument::Load(Store(), this);
  // What could not be read and could not be kept either must not be written over.
  keepBeforeWrite_ = loaded.unreadable && loaded.keptUnder.empty();
  data_ = std::move(loaded.data);

  engine().Scenes().KeepAcrossLoads(*gameObject());
  engine().OnQuit.Add(this, &SaveLoadSystem::OnApplicationQuit);
}

void SaveLoadSystem::OnDestroy() {
  engine().OnQuit.Remove(this, &SaveLoadSystem::OnApplicationQuit);
  // Destroyed while the game goes on: the pending change must not wait for a window that will never close.
  if (needSave && !engine().IsShutDown()) Write();
}

void SaveLoadSystem::Save() {
  if (delay > 0.0f) {
    needSave = true;
    return;
  }
  SaveData();
}

void SaveLoadSystem::SaveData() {
  if (!data_) return;
  Write();
  countdown_.Stop();
  countdown_ = StartRoutine(Countdown());
}

void SaveLoadSystem::ForgetPendingSave() {
  needSave = false;
  writeFailed_ = false;
}

bool SaveLoadSystem::Write() {
  engine::SettingsStore& store = Store();
  if (keepBeforeWrite_) keepBeforeWrite_ = StoredDocument::KeepUnreadable(store).empty();
  if (keepBeforeWrite_ || !StoredDocument::Write(store, *data_)) {
    // The change stays pending: it is tried again when the window closes, at the next save and at quit.
    needSave = true;
    if (!writeFailed_) {
      engine::Log::Warning("the progress could not be saved (the store refused it); trying again", this);
    }
    writeFailed_ = true;
    return false;
  }
  if (writeFailed_) engine::Log::Info("the progress that could not be saved before is saved now", this);
  writeFailed_ = false;
  needSave = false;
  return true;
}

engine::Routine SaveLoadSystem::Countdown() {
  // Still pending here means the store refused the write: try again after a while, never in a loop
  // (without a window it would be tried again at once, and again).
  delay = needSave ? std::max(saveDelay, kRetrySeconds) : saveDelay;
  while (delay > 0.0f) {
    co_await engine::NextFrame{};
    delay -= engine().Time().frameDeltaTime;
  }
  delay = 0.0f;
  if (needSave) SaveData();
}

void SaveLoadSystem::OnApplicationQuit() {
  if (!data_) return;
  const bool written = !needSave || Write();
  const bool flushed = Store().Save();
  if (!written) {
    engine::Log::Error("the progress could not be saved before quitting: the latest changes are lost", this);
  } else if (!flushed) {
    engine::Log::Warning("the saved progress could not be flushed to disk before quitting", this);
  }
}
